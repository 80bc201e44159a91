/*
 * Counts references without atomics, so an object's references must stay on one thread; only the
 * total of live objects is atomic.
 */
#include "engine/core/Ref.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<long> g_live{0};
}

Ref::Ref() { g_live.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { g_live.fetch_sub(1, std::memory_order_relaxed); }

void Ref::retain() { ++refs_; }

void Ref::release() {
    if (--refs_ <= 0) delete this;
}

long Ref::liveCount() { return g_live.load(std::memory_order_relaxed); }

} // namespace eng
