#pragma once
// The highlight is what keys, a gamepad and a switch play an activity with: a glowing ring round
// one of the things the child can use now, in reading order (rows from the top, each from the
// left). The arrows and Tab move it; choosing touches what it shows with the same touch-down,
// moves and release a finger gives: a thing to carry is taken up, and from then on the ring
// goes over the places it can be let go on only, where choosing lets it go; a button or a
// thing to tap is tapped. It starts on what the hand pointer shows. With one-switch play the
// ring steps on by itself, and stands still while the screen takes no input.
//
//     highlight.create(screen, scan, seconds);       // the ring is made when a key is first used
//     highlight.update(screen, usable, dt);          // every frame
//     highlight.key(screen, KeyCode::Choose);        // a key released
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Node;
class Sprite;
}

struct Usable {
    enum Kind { Carry, Press, Target };
    eng::Node* node = nullptr; // what the ring goes round
    eng::Vec2 at;              // where a touch uses it, in the screen layer's coordinates
    Kind kind = Press;
    bool pointed = false;      // the hand pointer shows it
};

// The usable spot of `node` on `screen`: its centre, in the screen's coordinates.
Usable spotOn(const eng::Node* screen, eng::Node* node, Usable::Kind kind, bool pointed = false);

class Highlight {
public:
    // A screen's highlight, kept up every frame from `usable` once a key has been used; the
    // screen passes its keys to key().
    void follow(eng::Node* screen, std::function<std::vector<Usable>()> usable);
    // The ring, added to `screen` over everything, hidden.
    void create(eng::Node* screen, bool scan, float scanSeconds);
    // `usable` is what the child can use now (the places to let go on while carrying).
    void update(eng::Node* screen, std::vector<Usable> usable, float dt, bool inputOn);
    // A key released; true when the highlight used it. The first one finds what is usable now.
    bool key(eng::Node* screen, int keyCode);
    // The ring is left out of photos: hidden while one is taken.
    void hideForPhoto();
    void showAfterPhoto();

    eng::Sprite* ring() const { return ring_; }
    // What the ring shows now, or null.
    eng::Node* current() const;
    bool shown() const { return shown_; }

private:
    void show(eng::Node* screen);
    void place(eng::Node* screen);
    void moveBy(eng::Node* screen, int step);
    void touch(eng::Node* screen, int type, eng::Vec2 at) const;

    eng::Sprite* ring_ = nullptr;
    std::vector<Usable> usable_;
    size_t focus_ = 0;
    bool shown_ = false;
    bool carrying_ = false; // a touch of the highlight's own is down on a carried thing
    int awaitingCarry_ = 0; // frames left for that touch-down to take the thing up
    bool scan_ = false;
    float scanSeconds_ = 1.5f;
    float scanClock_ = 0;
    bool photo_ = false;
    bool inputOn_ = true;
    std::function<std::vector<Usable>()> usableNow_;
};
