#pragma once
// FoldOutPanel is the fold-out settings panel that the activities (Setting_Playarea) and the
// title screen (Baby_setting_panel) share: five image buttons stacked on one spot, with the
// settings toggle on top.
// A press on the toggle spins it half a turn and fans the other four out in a line; the next
// press folds them back. Every press locks all five buttons for one second and plays the tap.
//
// The two panels differ in where the stack sits, how the buttons are scaled, which way the
// toggle turns, their tag-2 button (home or rate us) and a few small touches; each states
// them in its Style.
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

class FoldOutPanel : public eng::Layer {
public:
    // The tap handler of all five buttons; hosts also call it with setting_btn as sender.
    void panel_clicked(eng::Ref* sender);
    // The buttons a child can press now: the toggle, and the other four once fanned out.
    std::vector<eng::Node*> buttonsShown() const;
    // Disable / enable all five button menus (the float is the scheduler's and is ignored).
    void panel_desable(float dt);
    void panel_enable(float dt);

    int item_count = 0;
    bool is_panel_open = false;
    eng::MenuItemImage* setting_btn = nullptr; // tag 1, the toggle
    eng::MenuItemImage* sound_btn = nullptr;   // tag 3
    eng::MenuItemImage* more_btn = nullptr;    // tag 4
    eng::MenuItemImage* share_btn = nullptr;   // tag 5
    // One menu per button, indexed 1 to 5 by tag; entry 0 is unused.
    eng::Menu* item_menus[6] = {};

    // What tells the two panels apart.
    struct Style {
        float stackX, stackY;       // design position of the stacked menus in the panel
        bool uniformButtonScale;    // s for every button, or (W/1024, H/768)
        float openTurn, foldTurn;   // the toggle's turn, in degrees, on opening and on folding
        const char* secondPicture;  // the tag-2 button's picture
        const char* moreLogLine;    // logged by the more-games press (null: nothing)
        bool tapTwiceOnShare;       // the share press plays the tap once more
    };

    // Tags of the five buttons.
    enum Tag { ToggleTag = 1, SecondTag = 2, SoundTag = 3, MoreTag = 4, ShareTag = 5 };

protected:
    explicit FoldOutPanel(const Style& style) : style_(style) {}

    bool init() override;
    // The fan-out direction, a FanOut::Direction; any other number fans out nowhere.
    virtual int openMode() const = 0;
    // The tag-2 button's press (after the lock and the tap sound).
    virtual void secondButtonPressed() = 0;

    eng::MenuItemImage* secondButton() const { return second_btn_; }
    // The uniform button factor s the pulses end on.
    static float pulseBase();

private:
    eng::MenuItemImage* addButton(int tag, const char* picture);
    void toggle();
    void switchSound();

    Style style_;
    eng::MenuItemImage* second_btn_ = nullptr;
};
