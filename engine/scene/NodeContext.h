#pragma once
// The node context holds what nodes need of the engine around them, and only that: who steps their
// actions and their timers, the pictures and the asset files, the random numbers, the size of the
// design area, and what a visit draws into. The runtime provides the one context of the program
// (setNodeContext) before the first node is made; nodes reach it through nodeContext().
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Action;
class DrawContext;
class FileSystem;
class Node;
class RandomSource;
class RenderTexture;
class Scheduler;
class TextureCache;

// Steps the actions nodes run (the action runner). A node hands its actions over and asks
// after them here, knowing them only by pointer.
class ActionHost {
public:
    // Takes a reference to `action` and starts it on `target`; it takes its first step in the
    // next frame. Actions of a paused target do not advance.
    virtual void start(Node* target, Action* action, bool paused) = 0;
    // Stops `action` when it runs on `target`; nothing of it runs later.
    virtual void stop(Node* target, Action* action) = 0;
    virtual void removeAll(Node* target) = 0;
    virtual void removeByTag(Node* target, int tag) = 0;
    virtual Action* getByTag(const Node* target, int tag) const = 0;
    virtual size_t count(const Node* target) const = 0;
    virtual void pause(Node* target) = 0;
    virtual void resume(Node* target) = 0;

protected:
    ~ActionHost() = default;
};

class NodeContext {
public:
    virtual ActionHost& actions() = 0;
    virtual Scheduler& scheduler() = 0;
    virtual TextureCache& textures() = 0;
    virtual FileSystem& files() = 0;
    virtual RandomSource& random() = 0;
    // The design area in design units: what a layer or a scene covers when made.
    virtual Size designSize() const = 0;

    // ---- drawing ---------------------------------------------------------------------------
    // The context Node::visit() draws into: the frame's, or a render texture's between its
    // begin() and end(). Null when nothing is being drawn.
    DrawContext* drawingInto() const { return drawing_.empty() ? nullptr : drawing_.back(); }
    void beginDrawing(DrawContext* ctx) { drawing_.push_back(ctx); }
    void endDrawing();
    // The stack Node::visit() draws into, the innermost last.
    std::vector<DrawContext*>& drawing() { return drawing_; }

    // Render textures waiting for their PNG to be written at the next draw, kept alive until
    // then; each once.
    void addPendingSave(RenderTexture* rt);
    bool hasPendingSaves() const { return !saves_.empty(); }
    std::vector<RefPtr<RenderTexture>> takePendingSaves();

protected:
    NodeContext();
    ~NodeContext();

private:
    std::vector<DrawContext*> drawing_;
    std::vector<RefPtr<RenderTexture>> saves_;
};

NodeContext& nodeContext();
void setNodeContext(NodeContext* context);

} // namespace eng
