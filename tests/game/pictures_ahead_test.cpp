// The level selection screen has the pictures of the activities the child can open from it
// made ready while the child chooses: each activity's list holds every picture it shows in its
// first frames, the level screen holds the lists of the open activities, and lets go of the
// others once one is chosen.
#include <algorithm>
#include <set>
#include <string>

#include "Classes/ClothWash_view.h"
#include "Classes/Cloth_dry.h"
#include "Classes/Globals.h"
#include "Classes/Ironing_view.h"
#include "Classes/Level_Screen.h"
#include "GameTestSupport.h"
#include "engine/runtime/Director.h"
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

// While the level screen waits, the cache holds the open activities' pictures, and only theirs,
// the newest open activity's first, within the cache's budget (with all three open the washing
// screen's do not all fit beside the others').
TEST_F(LevelScreenAhead, HoldsThePicturesOfTheOpenActivitiesOnly)
{
    struct Case {
        int level;
        bool washing, drying, ironing;
    };
    for (const Case c : {Case{1, true, false, false}, Case{2, true, true, false}, Case{3, false, true, true}}) {
        SCOPED_TRACE(c.level);
        Level_no = c.level;
        eng::Director::getInstance().getTextureCache().removeAll();
        ASSERT_NE(show<Level_Screen>(Level_Screen::createScene()), nullptr);
        h.stepSeconds(2.5f);
        // Nothing of the three is drawn on the level screen itself, so these are held ahead.
        eng::TextureCache& cache = eng::Director::getInstance().getTextureCache();
        EXPECT_LE(cache.bytes(), cache.budget());
        if (c.washing) {
            EXPECT_TRUE(cached("ClothWash_baground.png"));
        }
        EXPECT_EQ(cached("Cloth_Dry_bg_1.png"), c.drying);
        EXPECT_EQ(cached("Ironing_bageround.png"), c.ironing);
        // Held, not merely kept: a switch's first look at unused pictures lets them go.
        eng::Director::getInstance().getTextureCache().removeUnusedTextures();
        EXPECT_EQ(cached("Ironing_table.png"), c.ironing);
        if (c.washing) {
            EXPECT_TRUE(cached("Machine_11.png"));
        }
    }
}

// The activity chosen keeps its pictures; the others go as the switch begins.
TEST_F(LevelScreenAhead, LetsGoOfTheOthersOnceOneIsChosen)
{
    Level_no = 3;
    auto* screen = show<Level_Screen>(Level_Screen::createScene());
    h.stepSeconds(2.5f);
    const eng::Texture* background = eng::Director::getInstance().getTextureCache().getTextureForKey("Ironing_bageround.png");
    h.tapNode(screen->ironing_view);
    ASSERT_TRUE(transitionStarts());
    EXPECT_EQ(eng::Director::getInstance().getTextureCache().getTextureForKey("Ironing_bageround.png"), background);
    EXPECT_FALSE(cached("Cloth_Dry_bg_1.png"));
    EXPECT_FALSE(cached("ClothWash_baground.png"));
}

// Ahead pictures stay within the cache's budget: with a small one only what fits is loaded.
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
