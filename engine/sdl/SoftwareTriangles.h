#pragma once
// This code hands triangles to SDL's software renderer so that it draws them right.
//
// It rasterises triangles working out each pixel's texture coordinates and colour in 32-bit
// products of the triangle's area (in half pixels) and the picture's side, which overflow for
// a big triangle of a big picture (half of a 1024 x 768 screen showing a 1024 x 768
// background): it then reads outside the picture and crashes. Rasterising is also slow
// beside its picture copy, which it would use for two triangles making a rectangle only when
// they come in one order of corners, and then copies a picture turned a quarter as if it
// were not turned. So the backend copies the rectangles itself and hands it the rest as
// triangles of their own, cut small enough.
#include <vector>

#include "engine/platform/Platform.h"

namespace eng::sdl {

struct SoftwareDrawing {
    // A rectangle of the picture as it is (sides along the axes, neither turned nor mirrored,
    // one colour): target pixels x0..x1, y0..y1 showing those texels (none: a rectangle
    // filled with the colour).
    struct Copy {
        float x0, y0, x1, y1;
        PixelBox texels;
        uint8_t r, g, b, a;
        size_t after; // drawn after this many of `triangles`' vertices
    };
    std::vector<Copy> copies;
    // Every other triangle, three vertices each, none shared.
    std::vector<Vertex> triangles;
    // Working space of softwareDrawing(), kept from one draw to the next so that drawing a
    // frame allocates nothing once the first frames have sized it.
    std::vector<bool> startsCopy;
    std::vector<Copy> found;
};

// The triangles of `indices` (of `vertices`, on a picture of `textureWidth` x `textureHeight`
// texels, 0 x 0 for none, drawn on a target of `target` pixels) as `out` draws them, in their
// order: each pair that shares a diagonal and makes a rectangle of the picture as it is, a
// copy, unless SDL would first scale it into a picture of its own; every other triangle on
// its own, those too big for the picture cut at the midpoints of their sides as often as the
// biggest needs, all alike so that neighbours still meet along the same edges. False if an
// index points outside `vertices`.
bool softwareDrawing(const Vertex* vertices, int vertexCount, const int* indices, int indexCount, int textureWidth,
                     int textureHeight, Size target, SoftwareDrawing& out);

} // namespace eng::sdl
