#pragma once
// The screens' fitting table, one row a screen (see Fitting in Classes/FittedLayer.h): how long
// the squeeze takes once the host answers, whether the screen hangs from its top edge, when the
// back key comes on, how the screen squeezes while built, whether keys and all input go on at
// the end of building, and when the host is first asked.
//
// The more-games page never asks the host: it squeezes slowly by what an earlier screen learnt
// (and first stretches back to full height, see MOREGAMES). The loading screen's back key is
// on from the start; the rate-us popup squeezes towards its middle.
#include "Classes/FittedLayer.h"

namespace fitting {

using enum Fitting::Build;

// clang-format off
//                                          squeeze  hung   keys   at build              listens  ask now  ask next frame
constexpr Fitting loadingScreen          = {1.0f,    true,  -1.0f, None,                 false,   true,    false};
constexpr Fitting titleScreen            = {1.0f,    true,  1.0f,  AtOnce,               true,    false,   true};
constexpr Fitting levelSelection         = {0.0f,    true,  1.0f,  AtOnce,               true,    false,   true};
constexpr Fitting moreGames              = {0.5f,    true,  1.0f,  OverSqueezeDuration,  true,    false,   false};
constexpr Fitting rateUsPopup            = {1.0f,    false, -1.0f, None,                 true,    false,   true};
constexpr Fitting washingAndDrying       = {1.0f,    true,  1.0f,  AtOnce,               true,    true,    false};
// On the first frame the polling for the squeeze is scheduled once more.
constexpr Fitting ironing                = {1.0f,    true,  1.0f,  AtOnce,               true,    true,    true};
// clang-format on

} // namespace fitting
