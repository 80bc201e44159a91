#include "engine/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

// The rasteriser's products stay below 2^31 while twice a triangle's area in pixels times
// the larger of the picture's side and a colour's 255, times 4 (its half pixels), does;
// half of that is kept as a margin.
constexpr double kMostAreaTimesSide = double(1u << 28);

Vertex midpoint(const Vertex& a, const Vertex& b) {
    // Sums first: the same point whichever of the two comes first.
    auto mean = [](uint8_t p, uint8_t q) { return uint8_t((unsigned(p) + unsigned(q)) / 2); };
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.u + b.u) * 0.5f, (a.v + b.v) * 0.5f,
            mean(a.r, b.r),     mean(a.g, b.g),     mean(a.b, b.b),     mean(a.a, b.a)};
}

double twiceArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    return std::abs(double(b.x - a.x) * double(c.y - a.y) - double(b.y - a.y) * double(c.x - a.x));
}

void cut(const Vertex& a, const Vertex& b, const Vertex& c, int times, double side, std::vector<Vertex>& out) {
    if (times == 0) {
        // Still too big after as many cuts as are worth making (a picture zoomed hundreds of
        // times over): left out rather than handed to arithmetic that overflows.
        if (twiceArea(a, b, c) * side * 4 > 2 * kMostAreaTimesSide) return;
        out.insert(out.end(), {a, b, c});
        return;
    }
    const Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    cut(a, ab, ca, times - 1, side, out);
    cut(ab, b, bc, times - 1, side, out);
    cut(ca, bc, c, times - 1, side, out);
    cut(ab, bc, ca, times - 1, side, out);
}

bool sameColour(const Vertex& a, const Vertex& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Whether triangles (t[0], t[1], t[2]) and (t[3], t[4], t[5]) share a diagonal and make a
// rectangle of the picture as it is.
bool plainRectangle(const Vertex* v, const int* t) {
    int shared[3] = {}, own[2] = {-1, -1}, nShared = 0, nOwnFirst = 0, nOwnSecond = 0;
    for (int i = 0; i < 3; ++i) {
        if (t[i] == t[3] || t[i] == t[4] || t[i] == t[5]) {
            shared[nShared++] = t[i];
        } else {
            own[0] = t[i];
            ++nOwnFirst;
        }
    }
    if (nShared != 2 || nOwnFirst != 1) return false;
    for (int i = 3; i < 6; ++i) {
        if (t[i] != shared[0] && t[i] != shared[1]) {
            own[1] = t[i];
            ++nOwnSecond;
        }
    }
    if (nOwnSecond != 1 || own[0] == own[1]) return false;
    // Opposite corners: the shared pair differs in both x and y, each own corner shares its
    // x with one of them and its y with the other.
    const Vertex &a = v[shared[0]], &c = v[shared[1]];
    if (a.x == c.x || a.y == c.y) return false;
    for (const int k : own) {
        const Vertex& b = v[k];
        const bool besideA = b.x == a.x && b.y == c.y, besideC = b.x == c.x && b.y == a.y;
        if (!besideA && !besideC) return false;
        // Along its side, the picture's coordinates follow the corners it lies between.
        if (besideA ? (b.u != a.u || b.v != c.v) : (b.u != c.u || b.v != a.v)) return false;
        if (!sameColour(a, b)) return false;
    }
    if (v[own[0]].x == v[own[1]].x || !sameColour(a, c)) return false;
    // Neither turned nor mirrored: u grows to the right and v downwards.
    return (c.x - a.x) * (c.u - a.u) > 0 && (c.y - a.y) * (c.v - a.v) > 0;
}

// The copy two triangles making a plain rectangle show as.
SoftwareDrawing::Copy copyOf(const Vertex* vertices, const int* k, int width, int height) {
    float x0 = vertices[k[0]].x, y0 = vertices[k[0]].y, x1 = x0, y1 = y0;
    for (int i = 1; i < 6; ++i) {
        x0 = std::min(x0, vertices[k[i]].x), x1 = std::max(x1, vertices[k[i]].x);
        y0 = std::min(y0, vertices[k[i]].y), y1 = std::max(y1, vertices[k[i]].y);
    }
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    for (int i = 0; i < 6; ++i) {
        const Vertex& c = vertices[k[i]];
        (c.x == x0 ? u0 : u1) = c.u;
        (c.y == y0 ? v0 : v1) = c.v;
    }
    const int tx0 = int(std::lround(u0 * float(width))), ty0 = int(std::lround(v0 * float(height)));
    const int tx1 = int(std::lround(u1 * float(width))), ty1 = int(std::lround(v1 * float(height)));
    const Vertex& c = vertices[k[0]];
    return {x0, y0, x1, y1, {tx0, ty0, tx1 - tx0, ty1 - ty0}, c.r, c.g, c.b, c.a, 0};
}

// Whether SDL copies it straight onto the target: a picture scaled and cut by the target's
// edges it first scales whole into a picture of its own, as big as the copy (hundreds of
// megabytes for a picture zoomed far past the screen).
bool copiesStraight(const SoftwareDrawing::Copy& c, int width, Size target) {
    if (width == 0) return true; // a filled rectangle
    if (c.texels.empty()) return false;
    // SDL takes the target rectangle in whole pixels, cut towards 0.
    const int x = int(c.x0), y = int(c.y0), w = int(c.x1 - c.x0), h = int(c.y1 - c.y0);
    const bool scaled = w != c.texels.width || h != c.texels.height;
    return !scaled || (x >= 0 && y >= 0 && x + w <= int(target.width) && y + h <= int(target.height));
}

} // namespace

bool softwareDrawing(const Vertex* vertices, int vertexCount, const int* indices, int indexCount, int textureWidth,
                     int textureHeight, Size target, SoftwareDrawing& out) {
    out.copies.clear();
    out.triangles.clear();
    const int triangles = indexCount / 3;
    for (int i = 0; i < triangles * 3; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    }
    // The triangles that start a copy with the next one, and the copies.
    std::vector<bool>& copied = out.startsCopy;
    copied.assign(size_t(triangles), false);
    std::vector<SoftwareDrawing::Copy>& copies = out.found;
    copies.clear();
    double biggest = 0;
    for (int t = 0; t < triangles; ++t) {
        const int* k = indices + 3 * t;
        if (t + 1 < triangles && plainRectangle(vertices, k)) {
            const SoftwareDrawing::Copy c = copyOf(vertices, k, textureWidth, textureHeight);
            if (copiesStraight(c, textureWidth, target)) {
                copied[size_t(t)] = true;
                copies.push_back(c);
                ++t;
                continue;
            }
        }
        biggest = std::max(biggest, twiceArea(vertices[k[0]], vertices[k[1]], vertices[k[2]]));
    }
    // Each cut quarters the area.
    const double side = std::max({textureWidth, textureHeight, 255});
    int times = 0;
    for (double area = biggest; area * side * 4 > kMostAreaTimesSide && times < 8; area /= 4) ++times;
    size_t next = 0;
    for (int t = 0; t < triangles; ++t) {
        const int* k = indices + 3 * t;
        if (copied[size_t(t)]) {
            out.copies.push_back(copies[next++]);
            out.copies.back().after = out.triangles.size();
            ++t;
            continue;
        }
        cut(vertices[k[0]], vertices[k[1]], vertices[k[2]], times, side, out.triangles);
    }
    return true;
}

} // namespace eng::sdl
