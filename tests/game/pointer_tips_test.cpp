// Every hand pointer of the three activities rests its fingertip on the thing the child must use
// next, as drawn: in every state a whole play shows it in, on every frame of its to-and-fro, on
// every design grid. The fingertip is the point of "handPointer.png" written beside it in
// "handPointer.tip"; it is carried through the pointer's own placing (position, rotation, scale,
// flip) and must land on an opaque pixel of one of the pictures the pointer shows.
//
// With FW_SCREENSHOT_DIR set, the play on the 1024 x 768 grid also draws the screen where each
// pointer first shows in each state, and saves it there.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DryingPlay.h"
#include "IroningPlay.h"
#include "PictureFile.h"
#include "WashingPlay.h"
#include "engine/sdl/SdlHostApi.h"
#include "engine/services/FileSystem.h"

namespace {

using eng::Node;
using eng::Sprite;
using eng::Vec2;

// The fingertip of the pointer's picture, in its pixels from the top left.
Vec2 fingertip()
{
    const std::string picture = eng::Director::getInstance().getFileSystem().fullPathForAsset("handPointer.png");
    std::ifstream in(std::filesystem::path(picture).replace_extension(".tip"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Vec2 tip{-1, -1};
        words >> tip.x >> tip.y;
        return tip;
    }
    ADD_FAILURE() << "no fingertip written beside " << picture;
    return {-1, -1};
}

// The pictures' pixels, read once.
const gametest::PictureFile& pixelsOf(const std::string& file)
{
    static std::map<std::string, std::unique_ptr<gametest::PictureFile>> read;
    auto& picture = read[file];
    if (!picture)
        picture = std::make_unique<gametest::PictureFile>(
            eng::Director::getInstance().getFileSystem().fullPathForAsset(file));
    return *picture;
}

// Whether the world point lies on an opaque pixel of the sprite's picture as it is drawn now.
bool onOpaquePixel(const Sprite* sprite, Vec2 world)
{
    if (!sprite || !gametest::isShown(sprite)) return false;
    const gametest::PictureFile& picture = pixelsOf(sprite->getFileName());
    const Vec2 local = sprite->convertToNodeSpace(world);
    int x = int(std::floor(local.x));
    const int row = picture.height - 1 - int(std::floor(local.y));
    if (sprite->isFlippedX()) x = picture.width - 1 - x;
    if (x < 0 || x >= picture.width || row < 0 || row >= picture.height) return false;
    return picture.at(x, row).a > 128;
}

// Where the pointer's fingertip is now, in world coordinates.
Vec2 tipOf(const Sprite* pointer, Vec2 tip)
{
    const float x = pointer->isFlippedX() ? pointer->getContentSize().width - tip.x : tip.x;
    return pointer->convertToWorldSpace({x, pointer->getContentSize().height - tip.y});
}

struct Pointer {
    const char* name;
    Sprite* sprite;
    std::function<std::vector<Sprite*>()> targets; // what it shows, as things are now
};

// Steps frame by frame and looks at every pointer on show on every frame; each pointer whose
// fingertip misses what it shows is reported once per state.
class Watch {
public:
    // `platform`: where the screenshots are drawn, or null for none.
    Watch(eng::testing::Headless& h, const Node* screen, std::vector<Pointer> pointers, eng::Platform* platform,
          std::string activity)
        : h_(h), screen_(screen), pointers_(std::move(pointers)), tip_(fingertip()), platform_(platform),
          activity_(std::move(activity))
    {
    }

    void seconds(float s, const std::string& state)
    {
        for (int i = 0, n = int(std::lround(s * 60)); i < n; ++i) {
            h_.step();
            look(state);
        }
    }
    void look(const std::string& state)
    {
        for (Pointer& p : pointers_) {
            if (!gametest::isShown(p.sprite)) continue;
            const Vec2 world = tipOf(p.sprite, tip_);
            const Vec2 inScreen = screen_->convertToNodeSpace(world);
            const eng::Size size = screen_->getContentSize();
            if (inScreen.x < 0 || inScreen.x > size.width || inScreen.y < 0 || inScreen.y > size.height)
                continue; // sent out of sight
            ++looked_;
            bool on = false;
            for (Sprite* target : p.targets())
                on = on || onOpaquePixel(target, world);
            const std::string key = std::string(p.name) + " while " + state;
            if (!on && reported_.insert(key).second)
                ADD_FAILURE() << key << ": the fingertip is at (" << inScreen.x * 1024 / size.width << ", "
                              << inScreen.y * 768 / size.height << ") on the design grid, off what it shows";
            seen_.insert(p.name);
            if (platform_ && shot_.insert(key).second) shoot(key);
        }
    }
    const std::set<std::string>& seen() const { return seen_; }
    int looked() const { return looked_; }

private:
    void shoot(const std::string& key)
    {
        std::string name = activity_ + "-" + std::to_string(shot_.size()) + "-" + key;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
        eng::Director::getInstance().requestDraw();
        h_.step();
        const std::filesystem::path file = std::filesystem::path(std::getenv("FW_SCREENSHOT_DIR")) / (name + ".png");
        EXPECT_TRUE(eng::sdl::saveScreenshot(*platform_, file.string()));
    }

    eng::testing::Headless& h_;
    const Node* screen_;
    std::vector<Pointer> pointers_;
    Vec2 tip_;
    eng::Platform* platform_;
    std::string activity_;
    std::set<std::string> reported_, seen_, shot_;
    int looked_ = 0;
};

// The options of a play on the window; on the 1024 x 768 grid, with FW_SCREENSHOT_DIR set, drawn
// by `platform`.
eng::testing::Headless::Options playOn(const gametest::Window& window, std::unique_ptr<eng::Platform>& platform)
{
    eng::testing::Headless::Options options = gametest::startOn(window);
    if (std::getenv("FW_SCREENSHOT_DIR") && window.size.width == 1024 && window.squeeze == 1.0f) {
        platform = eng::sdl::createPlatform({.headless = true, .audio = false});
        options.platform = platform.get();
    }
    return options;
}

std::vector<Sprite*> shown(std::initializer_list<Sprite*> sprites)
{
    std::vector<Sprite*> out;
    for (Sprite* s : sprites)
        if (s && gametest::isShown(s)) out.push_back(s);
    return out;
}

class PointerTips : public ::testing::TestWithParam<gametest::Window> {};

// ---- washing ------------------------------------------------------------------------------

TEST_P(PointerTips, Washing)
{
    std::unique_ptr<eng::Platform> platform;
    washing_test::WashingScreen s(playOn(GetParam(), platform), false);
    ClothWash_view* v = s.view;
    auto basketWith = [v](bool blue) {
        std::vector<Sprite*> out = blue ? shown({v->blue_basket_back, v->blue_basket_front})
                                        : shown({v->red_basket_back, v->red_basket_front});
        for (int k = 1; k <= 10; ++k)
            if (washing_test::isBlue(k) == blue && gametest::isShown(v->image_cloths_inbasket[k]))
                out.push_back(v->image_cloths_inbasket[k]);
        return out;
    };
    Watch watch(s.h, v,
                {{"the pile's pointer", v->hand_pointer_1,
                  [v] {
                      std::vector<Sprite*> out;
                      for (int k = 1; k <= 10; ++k)
                          if (v->cloth_in_pile[k] && gametest::isShown(v->image_cloths_pile[k]))
                              out.push_back(v->image_cloths_pile[k]);
                      return out;
                  }},
                 {"the blue basket's pointer", v->hand_pointer_2, [=] { return basketWith(true); }},
                 {"the red basket's pointer, then the moved blue basket's", v->hand_pointer_3,
                  [=] { return basketWith(v->sorted_count == 10); }},
                 {"the machine's pointer", v->hand_pointer_4, [v] { return shown({v->machine, v->door_open}); }},
                 {"the powder's pointer", v->hand_pointer_5, [v] { return shown({v->powder}); }},
                 {"the liquid's pointer", v->hand_pointer_6, [v] { return shown({v->liquid}); }},
                 {"the start button's pointer", v->hand_pointer_7, [v] { return shown({v->start_button}); }},
                 {"the door's pointer", v->hand_pointer_8, [v] { return shown({v->door_open}); }}},
                platform.get(), "washing");

    // The pile is sorted from its edges inwards: the clothes under the fingertip go last, as a
    // child who sees the finger on the pile may take any cloth of it.
    const Vec2 tip = tipOf(v->hand_pointer_1, fingertip());
    auto underTheTip = [&](int k) { return onOpaquePixel(v->image_cloths_pile[k], tip); };
    std::vector<int> order;
    for (bool last : {false, true})
        for (int k = 1; k <= 10; ++k)
            if (underTheTip(k) == last) order.push_back(k);
    watch.seconds(1.0f, "sorting");
    for (int k : order) {
        // A point of cloth k that no cloth with a lower number, still in the pile, covers.
        const eng::Rect box = v->image_cloths_pile[k]->getBoundingBox();
        Vec2 at = box.origin;
        bool found = false;
        for (float fy = 0.1f; fy < 1 && !found; fy += 0.1f)
            for (float fx = 0.1f; fx < 1 && !found; fx += 0.1f) {
                at = {box.minX() + fx * box.size.width, box.minY() + fy * box.size.height};
                found = true;
                for (int j = 1; j < k; ++j)
                    if (v->cloth_in_pile[j] && v->image_cloths_pile[j]->getBoundingBox().containsPoint(at))
                        found = false;
            }
        ASSERT_TRUE(found) << "cloth " << k << " can be picked";
        s.carry(gametest::viewOfPoint(s.h, v, at), s.viewOf(s.basketOf(k)),
                [&] { watch.seconds(1.0f, "a cloth is carried to its basket"); });
        ASSERT_FALSE(v->cloth_in_pile[k]) << "cloth " << k << " sorted";
        watch.seconds(0.5f, "sorting");
    }
    watch.seconds(1.5f, "the baskets slide");
    ASSERT_TRUE(v->bucket_cloth_enable);

    for (int k : washing_test::blueClothes) {
        watch.seconds(1.0f, "loading");
        s.carry(s.viewOf(v->image_cloths_inbasket[k]), s.viewOf(v->machine_target),
                [&] { watch.seconds(1.0f, "a cloth is carried to the machine"); });
        watch.seconds(1.5f, "a cloth is thrown");
    }
    ASSERT_TRUE(v->powder_enable);
    watch.seconds(1.0f, "the powder is next");
    s.carry(s.viewOf(v->powder), s.viewOf(v->machine_target),
            [&] { watch.seconds(1.0f, "the powder is carried"); });
    watch.seconds(3.0f, "the liquid is next");
    s.carry(s.viewOf(v->liquid), s.viewOf(v->machine_target),
            [&] { watch.seconds(1.0f, "the liquid is carried"); });
    watch.seconds(3.0f, "the door is next");
    ASSERT_TRUE(v->liquid_done);
    s.tap(v->door_open);
    ASSERT_TRUE(v->door_closed);
    watch.seconds(1.0f, "the start button is next");
    s.tap(v->start_button);
    watch.seconds(7.0f, "the wash");
    EXPECT_EQ(watch.seen().size(), 8u) << "every pointer was seen";
}

// ---- drying ---------------------------------------------------------------------------------

TEST_P(PointerTips, Drying)
{
    std::unique_ptr<eng::Platform> platform;
    drying_test::DryingScreen s(playOn(GetParam(), platform), false);
    Cloth_dry* v = s.view;
    Watch watch(s.h, v,
                {{"the basket's pointer", v->hand_pointer_1,
                  [v] {
                      std::vector<Sprite*> out = shown({v->basket_back, v->basket_front});
                      for (int k = 1; k <= 5; ++k)
                          if (gametest::isShown(v->image_thumb_cloth[k])) out.push_back(v->image_thumb_cloth[k]);
                      return out;
                  }},
                 // The girl takes the cloth and hangs it: a drop on her counts.
                 {"the drop's pointer", v->hand_pointer_2,
                  [v] { return shown({v->character_body, v->character_face, v->character_back_hand}); }},
                 {"the next cloth's pointer on the line", v->hand_pointer_3,
                  [v] { return shown({v->image_wet_cloth[v->cloth_no], v->image_dry_cloth[v->cloth_no]}); }}},
                platform.get(), "drying");
    for (int k = 1; k <= 5; ++k) {
        watch.seconds(1.0f, "a cloth is to be picked");
        s.carry(s.basket(), s.viewOf(v->drop_target), [&] { watch.seconds(1.0f, "a cloth is carried"); });
        watch.seconds(3.2f, "a cloth is hung");
    }
    watch.seconds(9.0f, "the clothes dry");
    for (int k = 1; k <= 5; ++k) {
        s.takeDown(k);
        watch.seconds(3.5f, "the clothes are taken down");
    }
    EXPECT_EQ(Level_no, 3);
    EXPECT_EQ(watch.seen().size(), 3u) << "every pointer was seen";
}

// ---- ironing --------------------------------------------------------------------------------

TEST_P(PointerTips, Ironing)
{
    std::unique_ptr<eng::Platform> platform;
    ironing_test::IroningScreen s(playOn(GetParam(), platform));
    Ironing_view* v = s.view;
    Watch watch(s.h, v,
                {{"the shelf's pointer", v->hand_pointer_1, [v] { return shown({v->image_thumb_cloth[v->cloth_no]}); }},
                 {"the board's pointer", v->hand_pointer_2, [v] { return shown({v->ironing_table}); }},
                 {"the ironed cloth's pointer", v->hand_pointer_3,
                  [v] { return shown({v->image_table_cloth[v->cloth_no]}); }}},
                platform.get(), "ironing");
    for (int k = 1; k <= 5; ++k) {
        const std::string cloth = " cloth " + std::to_string(k);
        watch.seconds(1.0f, "waiting for" + cloth);
        s.carry(s.viewOf(s.waitingCloth()), s.viewOf(v->iron_down),
                [&] { watch.seconds(1.0f, "carrying" + cloth + " to the board"); });
        watch.seconds(3.5f, "the girl irons" + cloth);
        for (int tap = 1; tap <= 3; ++tap) {
            s.tap(s.boardCloth());
            watch.seconds(1.0f, "tapping" + cloth + " " + std::to_string(tap) + " times");
        }
    }
    EXPECT_EQ(v->cloth_no, 6);
    EXPECT_EQ(watch.seen().size(), 3u) << "every pointer was seen";
}

INSTANTIATE_TEST_SUITE_P(DesignGrids, PointerTips, ::testing::ValuesIn(gametest::windows),
                         [](const auto& info) { return gametest::nameOf(info.param); });

} // namespace
