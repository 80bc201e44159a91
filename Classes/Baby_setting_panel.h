#pragma once
// Baby_setting_panel is the title screen's settings panel: its toggle, rate us, sound, more
// games and share buttons are stacked in the bottom right corner and fan out to the left.
#include "Classes/FanOut.h"
#include "Classes/FoldOutPanel.h"
#include "Classes/LayerFactory.h"

class Baby_setting_panel : public MadeLayer<Baby_setting_panel, FoldOutPanel> {
public:
    Baby_setting_panel();
    bool init() override;

    // This panel's own direction (FanOut::Left); the global one never applies here.
    int panel_open_mode = 0;
    eng::MenuItemImage* rate_btn = nullptr; // tag 2

protected:
    int openMode() const override { return panel_open_mode; }
    void secondButtonPressed() override;
};
