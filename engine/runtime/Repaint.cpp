#include "engine/runtime/Repaint.h"

#include <algorithm>

namespace eng {

namespace {
// Past this share of the picture, or this many rectangles, drawing it whole costs no more.
constexpr double kMostOfThePicture = 0.5;
constexpr size_t kMostRects = 8;

PixelBox within(const PixelBox& r, int width, int height)
{
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, width), y1 = std::min(r.y + r.height, height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelBox around(const PixelBox& a, const PixelBox& b)
{
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}

bool sameShape(const DrawBatch& a, const DrawBatch& b)
{
    return a.texture == b.texture && a.blend == b.blend && a.indices == b.indices && a.vertices.size() == b.vertices.size();
}

// Merges rectangles that overlap until none do.
void mergeOverlapping(std::vector<PixelBox>& rects)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (!meet(rects[i], rects[j])) continue;
                rects[i] = around(rects[i], rects[j]);
                rects.erase(rects.begin() + static_cast<long>(j));
                merged = true;
                break;
            }
        }
    }
}
} // namespace

Repaint repaintBetween(const DrawList* before, const DrawList& now, int width, int height)
{
    Repaint whole;
    if (!before || before->batches().size() != now.batches().size()) return whole;
    std::vector<PixelBox> rects;
    for (size_t i = 0; i < now.batches().size(); ++i) {
        const DrawBatch &was = before->batches()[i], &is = now.batches()[i];
        // A render texture's pixels may have changed under the same handle; a batch of another
        // picture, blend or shape changes what is drawn over and under it.
        if (is.fromTarget || was.fromTarget || !sameShape(was, is)) return whole;
        if (sameVertices(was.vertices, is.vertices)) continue;
        for (const PixelBox& r : {within(was.bounds, width, height), within(is.bounds, width, height)})
            if (!r.empty()) rects.push_back(r);
    }
    if (rects.size() > 8 * kMostRects) return whole; // changes all over
    mergeOverlapping(rects);
    if (rects.size() > kMostRects) return whole;
    double area = 0;
    for (const PixelBox& r : rects) area += double(r.width) * double(r.height);
    if (area > kMostOfThePicture * double(width) * double(height)) return whole;
    return Repaint{false, std::move(rects)};
}

} // namespace eng
