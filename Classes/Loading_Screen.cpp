#include "Classes/Loading_Screen.h"

#include <string>
#include <vector>

#include "Classes/AssetName.h"
#include "Classes/DesignGrid.h"
#include "Classes/FittingTable.h"
#include "Classes/Main_screen.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"

namespace {

// Each bird starts somewhere left of the sky, flies up to the right past the edge, and is
// put back left while hidden. Positions in this screen's own units (W/768, H/1024).
struct Bird {
    eng::Vec2 start;
    eng::Vec2 flightTarget;
    float flightTime;
    eng::Vec2 restart;
};
constexpr Bird birdFlights[] = {
    {{-30, 650.772095f}, {770, 940}, 5.0f, {-210, 650}},
    {{-120, 700.772095f}, {770, 740}, 5.5f, {-30, 650}},
    {{-210, 500.772095f}, {770, 840}, 6.0f, {-120, 650}},
};

constexpr const char* BackgroundPicture = "Cloth_Dry_bg_1.png";
constexpr eng::Vec2 BackgroundAt{384, 512};
constexpr eng::Vec2 LoadingAt{384, 480};
constexpr float SwitchAfter = 10.0f;
constexpr float FadeTime = 1.0f;

eng::ActionPtr flapping() { return eng::repeatForever(eng::animate(assetSeries("Bird-%d.png", 5), 0.2f)); }

eng::ActionPtr flight(const Bird& bird, const DesignGrid& place)
{
    using namespace eng;
    return repeatForever(sequence({moveTo(bird.flightTime, place.at(bird.flightTarget.x, bird.flightTarget.y)), hide(),
                                   moveTo(0.1f, place.at(bird.restart.x, bird.restart.y)), show()}));
}

// Invisible for three seconds, then grows over three more to its full size on the grid,
// (1, 1) on the 1024 x 768 grid: the picture carries the window factors like every other.
eng::ActionPtr growing(const DesignGrid& scale)
{
    using namespace eng;
    return sequence({delay(3.0f), scaleTo(3.0f, scale.sx, scale.sy)});
}

eng::ActionPtr loadingFrames() { return eng::repeatForever(eng::animate(assetSeries("Loading-%d.png", 4), 0.5f)); }

} // namespace

Loading_Screen::Loading_Screen() : MadeLayer(fitting::loadingScreen) {}

bool Loading_Screen::init()
{
    if (!FittedLayer::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);

    win_size = eng::Director::getInstance().getWinSize();
    width_scale = win_size.width / 1024.0f;
    height_scale = win_size.height / 768.0f;
    const DesignGrid place = DesignGrid::portrait();
    const DesignGrid scale{width_scale, height_scale};

    auto picture = [&](const char* file, eng::Vec2 at) {
        auto sprite = eng::Sprite::create(file);
        sprite->setPosition(place.at(at.x, at.y));
        scale.scaleNode(sprite);
        addChild(sprite, 0);
        return sprite.get();
    };

    background = picture(BackgroundPicture, BackgroundAt);
    for (size_t i = 0; i < birds.size(); ++i) {
        const Bird& bird = birdFlights[i];
        birds[i] = picture("Bird-1.png", bird.start);
        birds[i]->runAction(flight(bird, place));
        birds[i]->runAction(flapping());
    }
    loading_picture = picture("Loading-1.png", LoadingAt);
    loading_picture->setScale(0.0f, 0.0f);
    loading_picture->runAction(growing(scale));
    loading_picture->runAction(loadingFrames());

    scheduleOnce("Replace_scene", [this](float dt) { Replace_scene(dt); }, SwitchAfter);
    finishFitting();
    return true;
}

void Loading_Screen::Replace_scene(float)
{
    eng::Director::getInstance().replaceScene(Main_screen::createScene(), eng::fadeTransition(FadeTime));
}
