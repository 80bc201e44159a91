/*
 * Holds the program's one context pointer, and keeps the stack of draw targets and the queue of
 * pictures waiting to be saved.
 */
#include "engine/scene/NodeContext.h"

#include "engine/scene/RenderTexture.h"

namespace eng {

namespace {
NodeContext* g_context = nullptr;
} // namespace

NodeContext& nodeContext() { return *g_context; }
void setNodeContext(NodeContext* context) { g_context = context; }

NodeContext::NodeContext() = default;
NodeContext::~NodeContext() = default;

void NodeContext::endDrawing()
{
    if (!drawing_.empty()) drawing_.pop_back();
}

void NodeContext::addPendingSave(RenderTexture* rt)
{
    if (!rt) return;
    for (const auto& p : saves_) {
        if (p.get() == rt) return;
    }
    saves_.emplace_back(rt);
}

std::vector<RefPtr<RenderTexture>> NodeContext::takePendingSaves()
{
    // Swapping leaves the queue empty, so saves added while the caller works form the next batch.
    std::vector<RefPtr<RenderTexture>> saves;
    saves.swap(saves_);
    return saves;
}

} // namespace eng
