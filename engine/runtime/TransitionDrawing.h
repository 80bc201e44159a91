#pragma once
// The pictures a frame is made of beyond the scenes themselves: the screen mapping and the
// overlays of the scene transitions. Engine-internal.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/platform/Platform.h"

namespace eng {

class DrawContext;
class View;

namespace frame {

// World (design units, y up) to screen target pixels (y down): the design area onto the
// view's viewport (stretched, or letterboxed with bars), scaled from the view's surface to the
// target's pixel size.
AffineTransform worldToScreen(const View* view, Size design, Size targetSize);

// Opaque black over a rectangle of target pixels, as clearing it would leave it.
void fillBlack(Renderer& renderer, const PixelBox& pixels);
// An opaque colour over a rectangle of target pixels.
void fill(Renderer& renderer, const PixelBox& pixels, Color3B colour);

// The picture of an off-screen target drawn with the same mapping as the screen, laid over the
// whole design area with `alpha`.
void drawPicture(DrawContext& ctx, TextureHandle picture, Size design, Size targetSize, uint8_t alpha,
                 Blend blend = Blend::Alpha);

// The part of that picture swept by a hand turning clockwise from twelve o'clock through
// `fraction` of a full turn, as a fan of triangles about the centre.
void drawPictureWedge(DrawContext& ctx, TextureHandle picture, Size design, Size targetSize, float fraction);

} // namespace frame
} // namespace eng
