#pragma once
// FanOut says which way a fold-out settings panel fans its buttons out. The panels' open mode holds
// one of these numbers (setting_panel_open_mode for the in-play panels, panel_open_mode for the
// title screen's); any other number fans out nowhere.
namespace FanOut {
enum Direction : int { Down = 1, Up = 2, Right = 3, Left = 4 };
}
