#pragma once
// A ScenePicture is a scene drawn into an off-screen picture of the screen's size and kept from
// frame to frame: a transition lays it over the other scene. Where the renderer clips exactly, only
// what changed since the frame before is drawn into it again, and a new picture can be painted a
// band of rows at a time over several frames. It is engine-internal.
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/scene/DrawList.h"

namespace eng {

class DrawContext;

// What of an off-screen picture must be drawn again for it to show a new draw list, when it
// shows an older one: nothing, a few rectangles, or all of it. Drawing the new list under each
// rectangle's clip leaves the picture as if it had been drawn whole.
struct Repaint {
    bool whole = true;
    // The rectangles are in target pixels, apart from one another; none means nothing changed.
    std::vector<PixelBox> rects;
};

// A null `before` means that the picture shows nothing known yet.
Repaint repaintBetween(const DrawList* before, const DrawList& now, int width, int height);

class ScenePicture {
public:
    // With `liveTop`, what the scene draws that changes every frame (a burst's particles, a
    // picture on the move), and what it draws over that, is kept out of the picture, in
    // `liveTop()`, to be drawn over it: painted in, it would take all that lies under it
    // painted again every frame.
    explicit ScenePicture(bool liveTop = false) : keepsLiveTop_(liveTop) {}
    // Visits the scene through `visit` into a draw list and brings the picture's top `rows`
    // rows up to date with it (all of them where the renderer does not clip exactly); the rows
    // below stay as they were, black at first. It returns false when no picture of `screen`'s
    // size can be made. The renderer draws into `canvas` after it (0: the screen).
    bool paint(Renderer& renderer, Size screen, const AffineTransform& toScreen,
               const std::function<void(DrawContext&)>& visit, int rows, TextureHandle canvas = 0);
    // The texture is zero until the picture is painted.
    TextureHandle texture() const { return target_; }
    // This is what the scene drew over the picture in the last paint, in target pixels.
    const DrawList& liveTop() const { return live_; }
    // Tells whether every row shows the scene.
    bool whole() const { return target_ != 0 && painted_ >= static_cast<int>(size_.height); }
    // Forgets what the picture shows and keeps its target for the next paint, which starts
    // afresh: making a target of the screen's size costs a frame milliseconds.
    void forget();
    // Lets go of the picture and its target.
    void release(Renderer* renderer);

private:
    // Draws the scene again within `box`, black under it first when it was drawn there before.
    void paintWithin(Renderer& renderer, const PixelBox& box, bool overOld);

    TextureHandle target_ = 0;
    Size size_;
    int painted_ = 0; // these rows show the scene as drawn_ has it
    // These lists hold what the picture shows and what the scene draws this frame.
    DrawList drawn_, now_;
    bool keepsLiveTop_;
    DrawList live_;
    // Batches of these textures were drawn live since the picture was last painted afresh.
    std::unordered_set<TextureHandle> liveTextures_;
};

} // namespace eng
