#include "engine/sdl/DrawKindWarmer.h"

#include <cstdint>

namespace eng::sdl {

DrawKindWarmer::~DrawKindWarmer() { release(); }

void DrawKindWarmer::release()
{
    for (SDL_Texture*& picture : pictures_) {
        if (picture) SDL_DestroyTexture(picture);
        picture = nullptr;
    }
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
}

bool DrawKindWarmer::warmNext(SDL_Renderer* renderer, Uint32 targetFormat)
{
    if (done() || !renderer) return false;
    if (!target_) {
        target_ = SDL_CreateTexture(renderer, targetFormat, SDL_TEXTUREACCESS_TARGET, 2, 2);
        const uint32_t white[9] = {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                                   0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu};
        for (int i = 0; i < kPictures; ++i) {
            const int w = 2 + i % 2, h = 2 + i / 2;
            pictures_[i] = SDL_CreateTexture(renderer, targetFormat, SDL_TEXTUREACCESS_STATIC, w, h);
            if (pictures_[i]) SDL_UpdateTexture(pictures_[i], nullptr, white, w * 4);
        }
        for (SDL_Texture* picture : pictures_) {
            if (!picture || !target_) {
                release();
                next_ = kKinds;
                return false;
            }
        }
    }
    const int kind = next_ % kKindsPerPlace;
    const bool intoPicture = next_ >= kKindsPerPlace;
    ++next_;

    // Kinds 0 to 3 * 2 * kPictures - 1: a picture (each blend, each filter, each picture);
    // the last three: no picture, each blend.
    static constexpr SDL_BlendMode kBlends[3] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    const SDL_BlendMode blend = kBlends[kind % 3];
    const bool textured = kind < 3 * 2 * kPictures;
    SDL_Texture* picture = textured ? pictures_[kind / 6] : nullptr;
    SDL_SetRenderTarget(renderer, intoPicture ? target_ : nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    if (picture) {
        SDL_SetTextureBlendMode(picture, blend);
        SDL_SetTextureScaleMode(picture, kind % 6 < 3 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, blend);
    }
    // A pixel's square beside the target, above its top left corner: the driver makes the
    // program as it takes the draw, before it finds that the draw covers no pixel.
    const SDL_Vertex v[4] = {{{-2, -2}, {0, 0, 0, 0}, {0, 0}},
                             {{-1, -2}, {0, 0, 0, 0}, {1, 0}},
                             {{-1, -1}, {0, 0, 0, 0}, {1, 1}},
                             {{-2, -1}, {0, 0, 0, 0}, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, picture, v, 4, indices, 6);
    SDL_RenderFlush(renderer);
    if (done()) release();
    return !done();
}

} // namespace eng::sdl
