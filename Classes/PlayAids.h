#pragma once
// The play aids are what a parent can switch on for a child who cannot drag: tap-to-carry (a tap
// picks a thing up, the next tap lets it go) and one-switch play (the highlight steps by itself,
// one switch chooses). Keys and a gamepad work always. The program's options set them before
// launch.
struct PlayAids {
    bool easyHands = false;
    bool scan = false;
    float scanSeconds = 1.5f; // how long the highlight stays on each thing
};

extern PlayAids play_aids;
