// The level selection screen has the pictures of the activity the game leads to made ready
// while the child chooses: each activity's list holds every picture it shows in its first
// frames, the level screen holds the newest open activity's, and lets go of them once one is
// chosen.
#include <algorithm>
#include <set>
#include <string>

#include "Classes/ClothWash_view.h"
#include "Classes/Cloth_dry.h"
#include "Classes/Globals.h"
#include "Classes/Ironing_view.h"
#include "Classes/Level_Screen.h"
#include "Classes/Main_screen.h"
#include "GameTestSupport.h"
#include "engine/runtime/Director.h"
#include "engine/services/FileSystem.h"
#include "engine/services/TextureCache.h"
#include "menus_support.h"

namespace {

using gametest::ActivityRun;

std::set<std::string> cachedPictures()
{
    std::set<std::string> files;
    eng::TextureCache& cache = eng::Director::getInstance().getTextureCache();
    for (const std::string& file : cache.files()) files.insert(file);
    return files;
}

// Every picture in the cache after the activity's first second (its first frames, the
// pointers' and the character's first moves) is on its list.
template <class View>
void expectListCovers(const char* name)
{
    ActivityRun<View> run;
    run.h.stepSeconds(1.0f);
    const PictureList list = View::pictures();
    // And names only pictures there are: a wrong name would be warned of at every level screen.
    for (const std::string& file : list)
        EXPECT_FALSE(eng::Director::getInstance().getFileSystem().fullPathForAsset(file).empty()) << name << ": " << file;
    for (const std::string& file : cachedPictures())
        EXPECT_NE(std::find(list.begin(), list.end(), file), list.end()) << name << " shows " << file << ", not on its list";
}

TEST(PicturesAhead, EachActivitysListHoldsEveryPictureOfItsFirstFrames)
{
    expectListCovers<ClothWash_view>("washing");
    expectListCovers<Cloth_dry>("drying");
    expectListCovers<Ironing_view>("ironing");
}

bool cached(const std::string& file) { return eng::Director::getInstance().getTextureCache().getTextureForKey(file); }

class LevelScreenAhead : public menus_test::MenusTest {};

// While the level screen waits, the cache holds the pictures of the newest open activity, the
// one the game leads to, and only those (more would take the drawn game past its memory).
TEST_F(LevelScreenAhead, HoldsThePicturesOfTheNewestOpenActivity)
{
    struct Case {
        int level;
        bool washing, drying, ironing;
    };
    for (const Case c : {Case{1, true, false, false}, Case{2, false, true, false}, Case{3, false, false, true}}) {
        SCOPED_TRACE(c.level);
        Level_no = c.level;
        eng::TextureCache& cache = eng::Director::getInstance().getTextureCache();
        cache.removeAll();
        ASSERT_NE(show<Level_Screen>(Level_Screen::createScene()), nullptr);
        h.stepSeconds(2.5f);
        // Held, not merely kept: a switch's first look at unused pictures lets them go.
        cache.removeUnusedTextures();
        // None of these is drawn on the level screen itself.
        EXPECT_EQ(cached("ClothWash_baground.png"), c.washing);
        EXPECT_EQ(cached("Machine_11.png"), c.washing);
        EXPECT_EQ(cached("Cloth_Dry_bg_1.png"), c.drying);
        EXPECT_EQ(cached("Ironing_bageround.png"), c.ironing);
        EXPECT_EQ(cached("Ironing_table.png"), c.ironing);
        EXPECT_LE(cache.bytes(), cache.budget());
    }
}

// Nothing is loaded ahead while the screen before is still on stage in the cross-fade (its
// pictures would leave no room); the chosen activity keeps its pictures and the others go as
// the switch begins.
TEST_F(LevelScreenAhead, WaitsForTheScreenBeforeAndLetsGoOnceAnActivityIsChosen)
{
    Level_no = 2;
    show<Main_screen>(Main_screen::createScene());
    director().replaceScene(Level_Screen::createScene(), eng::crossFadeTransition(1.5f));
    ASSERT_TRUE(transitionStarts());
    EXPECT_FALSE(cached("Cloth_Dry_bg_1.png"));
    transitionFrames();
    h.step();
    EXPECT_TRUE(cached("Cloth_Dry_bg_1.png"));
    h.stepSeconds(2.5f);
    auto* screen = running<Level_Screen>();
    ASSERT_NE(screen, nullptr);
    h.tapNode(screen->wash_view);
    ASSERT_TRUE(transitionStarts());
    EXPECT_TRUE(cached("ClothWash_baground.png"));
    EXPECT_FALSE(cached("Cloth_Dry_bg_1.png"));
}

// Ahead pictures stay within the cache's budget: with none, none is loaded.
TEST_F(LevelScreenAhead, StaysWithinTheCachesBudget)
{
    Level_no = 3;
    eng::TextureCache& cache = eng::Director::getInstance().getTextureCache();
    cache.setBudget(0);
    show<Level_Screen>(Level_Screen::createScene());
    h.stepSeconds(2.5f);
    EXPECT_FALSE(cached("Ironing_bageround.png"));
    EXPECT_FALSE(cached("ClothWash_baground.png"));
    cache.setBudget(eng::TextureCache::kDefaultBudget);
}

} // namespace
