#pragma once
// These are the codes of the keys the game listens for, as the platforms deliver them (InputEvent).

namespace eng {

namespace KeyCode {
constexpr int Back = 6; // the Android back key; Escape, Backspace, a gamepad's B
// Keys that move a highlight and choose what it shows (a keyboard, a gamepad, a switch).
constexpr int Up = 19;
constexpr int Down = 20;
constexpr int Left = 21;
constexpr int Right = 22;
constexpr int Choose = 23; // Space, Enter, a gamepad's A, a switch
constexpr int Tab = 61;
constexpr int BackTab = 62; // Shift and Tab
} // namespace KeyCode

} // namespace eng
