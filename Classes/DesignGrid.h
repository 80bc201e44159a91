#pragma once
// A DesignGrid turns a screen's design units into window units. Most screens are authored on a
// 1024 x 768 grid; the loading screen and the rate-us popup use their own (W/768, H/1024).
#include "engine/core/Math.h"

namespace eng { class Node; }

struct DesignGrid {
    float sx = 1, sy = 1; // window units per design unit

    // (W/1024, H/768) from the director's window size.
    static DesignGrid standard();
    // (W/768, H/1024): the loading screen's and the rate-us popup's rule.
    static DesignGrid portrait();

    // A design position in window units.
    eng::Vec2 at(float x, float y) const { return {sx * x, sy * y}; }
    // The uniform button factor s = (W/1024 + H/768) / 2.
    static float uniform();
    // Far enough away that a node there cannot be seen (not scaled).
    static constexpr float offScreen = 120000.0f;
    static eng::Vec2 offScreenPos() { return {offScreen, offScreen}; }
    // Gives a node the scale (sx, sy) times `extra`: "scale 0.7 f".
    void scaleNode(eng::Node* node, float extra = 1.0f) const;
};
