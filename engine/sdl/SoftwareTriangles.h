#pragma once
// Triangles as SDL's software renderer can draw them. It works out each pixel's texture
// coordinates and colour in 32-bit integers, products of the triangle's area (in half
// pixels) and the picture's side, which overflow for a big triangle of a big picture (half
// of a 1024 x 768 screen showing a 1024 x 768 background): it then reads outside the
// picture and crashes. Such triangles are cut into smaller ones that show the same.
#include <vector>

#include "engine/platform/Platform.h"

namespace eng::sdl {

// Every triangle of `indices` with vertices of its own (three vertices each, in `out`),
// those too big for a picture of `textureSide` texels (its longer side; 0 for none) cut at
// the midpoints of their sides as often as the biggest needs, all of them alike, so that
// neighbours still meet along the same edges. False if an index points outside `vertices`.
bool unrollForSoftware(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       int textureSide, std::vector<Vertex>& out);

} // namespace eng::sdl
