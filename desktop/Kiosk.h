#pragma once
// Kiosk mode: the window's close button does not end the game; the parent's key combination,
// Ctrl+Alt+Q, does.

namespace desktop {

// While it lives, the window's close button (and the window manager's Alt+F4) leaves the game
// running, and Ctrl+Alt+Q sets `leaving`. A signal (SIGTERM, SIGINT) still ends the game.
class KioskKeys {
public:
    explicit KioskKeys(bool& leaving);
    ~KioskKeys();
    KioskKeys(const KioskKeys&) = delete;
    KioskKeys& operator=(const KioskKeys&) = delete;

private:
    bool& leaving_;
};

} // namespace desktop
