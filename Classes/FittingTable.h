#pragma once
// This is the screens' fitting table, one row a screen (see Fitting in Classes/FittedLayer.h).
// A row says how long the squeeze takes once the host answers, whether the screen hangs from its
// top edge, when the back key comes on, how the screen squeezes while built, whether keys and
// all input go on at the end of building, when the host is first asked, and which line is
// logged at every touch end.
//
// The more-games page never asks the host: it squeezes slowly by what an earlier screen learnt
// (and first stretches back to full height, see MOREGAMES). The loading screen's back key is
// on from the start; the rate-us popup squeezes towards its middle.
#include "Classes/FittedLayer.h"

namespace fitting {

using Build = Fitting::Build;
using Log = TouchLog;

// clang-format off
//                                    squeeze hung   keys   at build                   listens ask now ask next  touch-end log
constexpr Fitting loadingScreen    = {1.0f,   true,  -1.0f, Build::None,                false,  true,   false,    Log::None};
constexpr Fitting titleScreen      = {1.0f,   true,  1.0f,  Build::AtOnce,              true,   false,  true,     Log::ClothInMachine};
constexpr Fitting levelSelection   = {0.0f,   true,  1.0f,  Build::AtOnce,              true,   false,  true,     Log::ThumbCloth};
constexpr Fitting moreGames        = {0.5f,   true,  1.0f,  Build::OverSqueezeDuration, true,   false,  false,    Log::ThumbCloth};
constexpr Fitting rateUsPopup      = {1.0f,   false, -1.0f, Build::None,                true,   false,  true,     Log::None};
constexpr Fitting washing          = {1.0f,   true,  1.0f,  Build::AtOnce,              true,   true,   false,    Log::ClothInMachine};
constexpr Fitting drying           = {1.0f,   true,  1.0f,  Build::AtOnce,              true,   true,   false,    Log::ThumbCloth};
// On the first frame the polling for the squeeze is scheduled once more.
constexpr Fitting ironing          = {1.0f,   true,  1.0f,  Build::AtOnce,              true,   true,   true,     Log::ThumbCloth};
// clang-format on

} // namespace fitting
