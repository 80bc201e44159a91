#pragma once
// The frame painter paints a frame of the scenes on stage onto the screen target: the running
// scene, or the two of a transition composed as its kind asks, then the bars beside a
// letterboxed picture.
//
// The painting of a frame lives in these files:
//   engine/runtime/FramePainter   composes each frame, its transitions and its bars;
//   engine/runtime/ScenePicture   keeps a scene as an off-screen picture and draws again only
//                                 what changed in it;
//   engine/runtime/FrameOverlays  draws the fills and the pictures laid over the scenes;
//   engine/runtime/View           maps the design area onto the window (worldToScreen);
//   engine/scene/DrawContext      is what nodes draw into, sent to the renderer in batches;
//   engine/scene/DrawList         keeps those batches, to be compared and drawn later.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/ScenePicture.h"

namespace eng {

class DrawContext;
class Scene;
class SceneSwitcher;
class View;

class FramePainter {
public:
    // `drawContexts` is the stack Node::visit() draws into; each scene is visited with its
    // context on top.
    void paint(Renderer& r, const View* view, Size design, const SceneSwitcher& scenes,
               std::vector<DrawContext*>& drawContexts);
    // Forgets what the scenes' pictures of a transition showed, as the transition ends; their
    // targets are kept for the next one.
    void endTransition();
    // Lets go of the scenes' pictures of a transition (they are destroyed on `r` when it is given).
    void releasePictures(Renderer* r);
    // Forgets the bars' colour, as it was at the start.
    void forgetBars();

private:
    using Visit = std::function<void(DrawContext&, Scene*)>;
    // Paints a cross-fade where the renderer clips exactly.
    void crossFadeOverPicture(Renderer& r, const AffineTransform& toScreen, Size design, Size screen,
                              TextureHandle canvas, const SceneSwitcher& scenes, const Visit& visitInto);
    void drawBars(Renderer& r, const AffineTransform& toScreen, Size design, Size screen, const SceneSwitcher& scenes);

    // The incoming scene's picture serves the transitions that lay it over the old one, and the
    // old scene's lies under it in a cross-fade.
    ScenePicture incomingPicture;
    ScenePicture outgoingPicture{true};
    // A big window's frame is drawn into this picture at the pictures' detail, and the picture is
    // kept from frame to frame.
    TextureHandle canvas_ = 0;
    Size canvasSize_;

    // The bars beside a letterboxed frame take a colour of the scene: its edge where the bars
    // touch it, which is read once for each scene and each size of the surface.
    Color3B barColour{0, 0, 0};
    std::optional<uint64_t> barSwitch; // this switch put the scene that was read on stage
    PixelBox barViewport;
};

} // namespace eng
