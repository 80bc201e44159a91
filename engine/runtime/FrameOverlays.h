#pragma once
// These functions draw what a frame holds besides the scenes' own nodes: opaque fills of target
// pixels (the bars beside a letterboxed picture, black under a part of a picture drawn again)
// and a kept picture of a scene laid over the design area, whole or as the wedge of a wipe.
// They are engine-internal.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/platform/Platform.h"

namespace eng {

class DrawContext;

namespace frame {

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
