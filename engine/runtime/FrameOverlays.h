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

// Fills a rectangle of target pixels with opaque black, as clearing it would leave it.
void fillBlack(Renderer& renderer, const PixelBox& pixels);
// Fills a rectangle of target pixels with an opaque colour.
void fill(Renderer& renderer, const PixelBox& pixels, Color3B colour);

// Lays the picture of an off-screen target, drawn with the same mapping as the screen, over the
// whole design area with `alpha`.
void drawPicture(DrawContext& ctx, TextureHandle picture, Size design, Size targetSize, uint8_t alpha,
                 Blend blend = Blend::Alpha);

// Lays the part of that picture that a hand turning clockwise from twelve o'clock sweeps through
// `fraction` of a full turn, as a fan of triangles about the centre.
void drawPictureWedge(DrawContext& ctx, TextureHandle picture, Size design, Size targetSize, float fraction);

} // namespace frame
} // namespace eng
