#include "Classes/FoldOutPanel.h"

#include "Classes/AdmobHelper.h"
#include "Classes/DesignGrid.h"
#include "Classes/FanOut.h"
#include "Classes/Globals.h"
#include "Classes/MenuKit.h"
#include "Classes/Sound.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"

namespace {

constexpr const char* SettingPicture = "Setting_Setting.png";
constexpr const char* SoundOnPicture = "Setting_Sound-On.png";
constexpr const char* SoundOffPicture = "Setting_Sound-Off.png";
constexpr const char* MorePicture = "Setting_MORE.png";
constexpr const char* SharePicture = "Setting_Share.png";

// Each fanned button travels 120 design units further than the one before it and takes
// 0.2 s longer, starting from the toggle's 0 units in 0.5 s.
constexpr float FanStep = 120.0f;
constexpr float FirstMove = 0.5f;
constexpr float MoveStep = 0.2f;
constexpr float ToggleTurnTime = 0.5f;
constexpr float LockTime = 1.0f;

// Which way the buttons fan out, per open mode, as a unit vector in design units.
struct FanDirection {
    int mode;
    float x, y;
};
constexpr FanDirection fanDirections[] = {
    {FanOut::Down, 0, -1},
    {FanOut::Up, 0, +1},
    {FanOut::Right, +1, 0},
    {FanOut::Left, -1, 0},
};

const FanDirection* fanDirection(int mode)
{
    for (const auto& d : fanDirections)
        if (d.mode == mode) return &d;
    return nullptr;
}

// Sound on: music at half volume under full-volume effects. Off: both silent, the music
// still running so that switching back on carries on where it was.
void applySound(bool on)
{
    auto& audio = eng::Director::getInstance().getAudio();
    audio.setEffectsVolume(on ? 1.0f : 0.0f);
    audio.setBackgroundMusicVolume(on ? 0.5f : 0.0f);
}

} // namespace

float FoldOutPanel::pulseBase() { return DesignGrid::uniform(); }

bool FoldOutPanel::init()
{
    if (!eng::Layer::init()) return false;
    item_count = 5;

    // Added in this order so that the toggle, added last, covers the others on the stack.
    second_btn_ = addButton(SecondTag, style_.secondPicture);
    if (music == 1) {
        sound_btn = addButton(SoundTag, SoundOnPicture);
        applySound(true);
        eng::Director::getInstance().getAudio().resumeBackgroundMusic();
    } else {
        applySound(false);
        sound_btn = addButton(SoundTag, SoundOffPicture);
    }
    more_btn = addButton(MoreTag, MorePicture);
    share_btn = addButton(ShareTag, SharePicture);
    setting_btn = addButton(ToggleTag, SettingPicture);
    return true;
}

eng::MenuItemImage* FoldOutPanel::addButton(int tag, const char* picture)
{
    const DesignGrid grid = DesignGrid::standard();
    auto button = eng::MenuItemImage::create(picture, picture, [this](eng::Ref* sender) { panel_clicked(sender); });
    button->setTag(tag);
    // Every button of the panel is a disc; the corners of its box belong to what lies under it.
    button->setRound(true);
    if (style_.uniformButtonScale)
        button->setScale(DesignGrid::uniform());
    else
        grid.scaleNode(button);

    auto stack = eng::Menu::create({button.get()});
    stack->setPosition(grid.at(style_.stackX, style_.stackY));
    addChild(stack, 100);
    item_menus[tag] = stack.get();
    return button.get();
}

void FoldOutPanel::panel_clicked(eng::Ref* sender)
{
    const auto* button = dynamic_cast<eng::Node*>(sender);
    const int tag = button ? button->getTag() : 0;

    panel_desable(1.0f);
    scheduleOnce("panel_enable", [this](float dt) { panel_enable(dt); }, LockTime);
    playTap();

    const float s = pulseBase();
    switch (tag) {
    case ToggleTag:
        toggle();
        break;
    case SecondTag:
        secondButtonPressed();
        break;
    case SoundTag:
        switchSound();
        break;
    case MoreTag:
        more_btn->runAction(menu::bouncePulse(s));
        if (style_.moreLogLine) eng::log("%s", style_.moreLogLine);
        AdmobHelper::moreGames();
        break;
    case ShareTag:
        if (style_.tapTwiceOnShare) playTap();
        share_btn->runAction(menu::pressPulse(s));
        AdmobHelper::shareApp();
        break;
    default:
        break;
    }
}

void FoldOutPanel::toggle()
{
    using namespace eng;
    is_panel_open = !is_panel_open;
    setting_btn->runAction(
        sequence({delay(0), rotateBy(ToggleTurnTime, is_panel_open ? style_.openTurn : style_.foldTurn)}));

    // Folding moves every menu back by exactly what opening moved it.
    const FanDirection* direction = fanDirection(openMode());
    if (!direction) return;
    const DesignGrid grid = DesignGrid::standard();
    const float sign = is_panel_open ? 1.0f : -1.0f;
    for (int i = 1; i <= item_count; ++i) {
        const float offset = sign * FanStep * static_cast<float>(i - 1);
        const float duration = FirstMove + MoveStep * static_cast<float>(i - 1);
        const Vec2 by = grid.at(direction->x * offset, direction->y * offset);
        item_menus[i]->runAction(sequence({delay(0), easeBackOut(moveBy(duration, by))}));
    }
}

void FoldOutPanel::switchSound()
{
    const bool nowOn = music != 1;
    music = nowOn ? 1 : 0;
    const char* picture = nowOn ? SoundOnPicture : SoundOffPicture;
    sound_btn->setNormalImage(eng::Sprite::create(picture));
    sound_btn->setSelectedImage(eng::Sprite::create(picture));
    applySound(nowOn);
    // The tap at the start of the press was silent; this one is heard.
    if (nowOn) playTap();
}

void FoldOutPanel::panel_desable(float)
{
    for (int i = 1; i <= item_count; ++i) item_menus[i]->setEnabled(false);
}

void FoldOutPanel::panel_enable(float)
{
    for (int i = 1; i <= item_count; ++i) item_menus[i]->setEnabled(true);
}

std::vector<eng::Node*> FoldOutPanel::buttonsShown() const
{
    std::vector<eng::Node*> shown;
    for (int tag = ToggleTag; tag <= ShareTag; ++tag) {
        const eng::Menu* menu = item_menus[tag];
        if (menu && !menu->getChildren().empty() && (tag == ToggleTag || is_panel_open))
            shown.push_back(menu->getChildren().front().get());
    }
    return shown;
}
