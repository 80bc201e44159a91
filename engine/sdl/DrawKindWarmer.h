#pragma once
// Draws each kind of draw the game makes once, a pixel of nothing, before the game first needs
// it. Mesa's llvmpipe compiles a program for every kind it meets (a blend, a filter, drawing
// into a picture or onto the screen), tens of milliseconds each on a machine whose disk cache
// of them is empty: met first in a cross-fade, four frames took 50-75 ms. Warmed one kind at a
// time in the time between frames, the loading screen pays for them instead. Engine-internal.
#include <SDL2/SDL.h>

namespace eng::sdl {

class DrawKindWarmer {
public:
    ~DrawKindWarmer();
    // Draws the next kind not drawn yet, onto the screen or into a small picture of its own,
    // and hands it to the driver; the renderer's target is left as SDL has it then (the
    // caller puts back its own). False once every kind is drawn (or none can be).
    bool warmNext(SDL_Renderer* renderer, Uint32 targetFormat);
    bool done() const { return next_ >= kKinds; }
    // The textures it made let go of, on the renderer that made them.
    void release();

private:
    // llvmpipe's programs differ by a picture's sides being powers of two or not.
    static constexpr int kPictures = 4; // 2 x 2, 3 x 2, 2 x 3, 3 x 3
    // 3 blends x (2 filters x the pictures, or no picture)
    static constexpr int kKindsPerPlace = 3 * (2 * kPictures + 1);
    static constexpr int kKinds = 2 * kKindsPerPlace; // onto the screen, into a picture
    int next_ = 0;
    SDL_Texture* pictures_[kPictures] = {}; // drawn from
    SDL_Texture* target_ = nullptr;  // drawn into
};

} // namespace eng::sdl
