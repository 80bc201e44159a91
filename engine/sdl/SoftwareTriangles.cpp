#include "engine/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

// The software rasteriser's products stay below 2^31 while twice a triangle's area in
// pixels times the larger of the picture's side and a colour's 255, times 4 (its half
// pixels), does; half of that is kept as a margin.
constexpr double kMostAreaTimesSide = double(1u << 28);

Vertex midpoint(const Vertex& a, const Vertex& b) {
    // Sums first: the same point whichever of the two comes first.
    auto mean = [](uint8_t p, uint8_t q) { return uint8_t((unsigned(p) + unsigned(q)) / 2); };
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.u + b.u) * 0.5f, (a.v + b.v) * 0.5f,
            mean(a.r, b.r),     mean(a.g, b.g),     mean(a.b, b.b),     mean(a.a, b.a)};
}

void cut(const Vertex& a, const Vertex& b, const Vertex& c, int times, std::vector<Vertex>& out) {
    if (times == 0) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    cut(a, ab, ca, times - 1, out);
    cut(ab, b, bc, times - 1, out);
    cut(ca, bc, c, times - 1, out);
    cut(ab, bc, ca, times - 1, out);
}

double twiceArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    return std::abs(double(b.x - a.x) * double(c.y - a.y) - double(b.y - a.y) * double(c.x - a.x));
}

} // namespace

bool unrollForSoftware(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       int textureSide, std::vector<Vertex>& out) {
    out.clear();
    const int triangles = indexCount / 3;
    double biggest = 0;
    for (int i = 0; i < triangles * 3; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    }
    for (int t = 0; t < triangles; ++t) {
        const int* k = indices + 3 * t;
        biggest = std::max(biggest, twiceArea(vertices[k[0]], vertices[k[1]], vertices[k[2]]));
    }
    // Each cut quarters the area.
    const double side = std::max(textureSide, 255);
    int times = 0;
    for (double area = biggest; area * side * 4 > kMostAreaTimesSide && times < 8; area /= 4) ++times;
    out.reserve(size_t(triangles) * 3 * (size_t(1) << (2 * times)));
    for (int t = 0; t < triangles; ++t) {
        const int* k = indices + 3 * t;
        cut(vertices[k[0]], vertices[k[1]], vertices[k[2]], times, out);
    }
    return true;
}

} // namespace eng::sdl
