#pragma once
// The desktop's exit dialog asks the player whether to leave the game.
namespace desktop {

// True when the player chose to leave.
bool askToLeaveGame();

} // namespace desktop
