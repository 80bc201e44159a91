#pragma once
// Setting_Playarea is the in-play settings panel of the three activities: toggle, home, sound,
// more games and share.
// It fans out in the direction the global setting_panel_open_mode holds at each press.
#include "Classes/FoldOutPanel.h"
#include "Classes/LayerFactory.h"

class Setting_Playarea : public MadeLayer<Setting_Playarea, FoldOutPanel> {
public:
    Setting_Playarea();
    bool init() override;

    // Back to the level selection screen (clockwise radial wipe, 0.3 s).
    void goto_levelScreen();

    eng::MenuItemImage* home_btn = nullptr; // tag 2

protected:
    int openMode() const override;
    void secondButtonPressed() override;
};
