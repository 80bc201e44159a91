#include "engine/action/ActionRunner.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

// While a tick runs, removals only mark their slots; the lists are tidied when the tick ends.
// Outside a tick they take effect at once, and the references go only after the lists are
// consistent again, because dropping an action may destroy nodes whose destructors come
// back here.
struct ActionRunner::Impl {
    uint64_t frame = 0; // the frame under way
    struct Slot {
        RefPtr<Action> action;
        uint64_t addedFrame = 0;
        bool removed = false;
    };
    struct Entry {
        const Node* target = nullptr;
        std::vector<Slot> slots;
        bool paused = false;
        // Counts removeAll calls, so a tick notices that the node's list was cleared under it.
        uint64_t epoch = 0;
    };

    std::unordered_map<const Node*, Entry*> byTarget;
    std::vector<std::unique_ptr<Entry>> entries; // in the order nodes first got an action
    std::vector<std::unique_ptr<Entry>> spare;   // kept for reuse
    std::vector<RefPtr<Action>> graveyard;
    int ticking = 0;
    bool dirty = false;

    Entry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    Entry* obtain(const Node* target) {
        if (Entry* e = find(target)) return e;
        std::unique_ptr<Entry> e;
        if (!spare.empty()) {
            e = std::move(spare.back());
            spare.pop_back();
        } else {
            e = std::make_unique<Entry>();
        }
        e->target = target;
        e->paused = false;
        Entry* raw = e.get();
        entries.push_back(std::move(e));
        byTarget.emplace(target, raw);
        return raw;
    }

    // Takes an entry out of the lists (not during a tick); its actions go to `out`.
    void drop(Entry* e, std::vector<RefPtr<Action>>& out) {
        for (auto& s : e->slots) out.push_back(std::move(s.action));
        e->slots.clear();
        byTarget.erase(e->target);
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& p) { return p.get() == e; });
        if (it != entries.end()) {
            spare.push_back(std::move(*it));
            entries.erase(it);
        }
    }

    void compact() {
        dirty = false;
        size_t keep = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry* e = entries[i].get();
            auto& slots = e->slots;
            size_t k = 0;
            for (size_t j = 0; j < slots.size(); ++j) {
                if (slots[j].removed)
                    graveyard.push_back(std::move(slots[j].action));
                else if (k != j)
                    slots[k++] = std::move(slots[j]);
                else
                    ++k;
            }
            slots.resize(k);
            if (slots.empty()) {
                byTarget.erase(e->target);
                spare.push_back(std::move(entries[i]));
            } else {
                if (keep != i) entries[keep] = std::move(entries[i]);
                ++keep;
            }
        }
        entries.resize(keep);
        // Dropping the last references may run destructors that call back into the runner.
        std::vector<RefPtr<Action>> dead;
        dead.swap(graveyard);
        dead.clear();
        if (graveyard.empty()) graveyard.swap(dead);
    }
};

ActionRunner::ActionRunner() : impl_(std::make_unique<Impl>()) {}

ActionRunner::~ActionRunner() {
    // Actions may hold nodes whose destructors call back into the runner while it goes away.
    std::vector<RefPtr<Action>> dead;
    for (auto& e : impl_->entries)
        for (auto& s : e->slots) {
            if (s.action) s.action->stop();
            dead.push_back(std::move(s.action));
        }
    impl_->entries.clear();
    impl_->byTarget.clear();
    impl_->ticking = 1; // any call back only marks
    dead.clear();
}

void ActionRunner::add(Node* target, RefPtr<Action> action, bool paused) {
    if (!target || !action) return;
    const uint64_t frame = impl_->frame;
    action->startWithTarget(target);
    Impl::Entry* e = impl_->obtain(target);
    e->paused = paused;
    e->slots.push_back({std::move(action), frame, false});
}

void ActionRunner::setFrame(uint64_t frame) { impl_->frame = frame; }

void ActionRunner::start(Node* target, Action* action, bool paused) { add(target, RefPtr<Action>(action), paused); }

void ActionRunner::stop(Node* target, Action* action) {
    if (action && action->getTarget() == target) remove(action);
}

void ActionRunner::remove(Action* action) {
    if (!action) return;
    Impl::Entry* e = impl_->find(action->getTarget());
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        Impl::Slot& s = e->slots[i];
        if (s.action.get() != action || s.removed) continue;
        action->stop();
        if (impl_->ticking) {
            s.removed = true;
            impl_->dirty = true;
            return;
        }
        RefPtr<Action> gone = std::move(s.action);
        e->slots.erase(e->slots.begin() + static_cast<long>(i));
        if (e->slots.empty()) {
            std::vector<RefPtr<Action>> none;
            impl_->drop(e, none);
        }
        return; // `gone` goes last
    }
}

void ActionRunner::removeAll(Node* target) {
    Impl::Entry* e = impl_->find(target);
    if (!e) return;
    ++e->epoch;
    for (auto& s : e->slots)
        if (!s.removed) {
            s.removed = true;
            s.action->stop();
        }
    if (impl_->ticking) {
        impl_->dirty = true;
        return;
    }
    std::vector<RefPtr<Action>> gone;
    impl_->drop(e, gone);
}

void ActionRunner::removeByTag(Node* target, int tag) {
    Impl::Entry* e = impl_->find(target);
    if (!e) return;
    for (auto& s : e->slots)
        if (!s.removed && s.action->getTag() == tag) {
            remove(s.action.get());
            return;
        }
}

Action* ActionRunner::getByTag(const Node* target, int tag) const {
    Impl::Entry* e = impl_->find(target);
    if (!e) return nullptr;
    for (auto& s : e->slots)
        if (!s.removed && s.action->getTag() == tag) return s.action.get();
    return nullptr;
}

size_t ActionRunner::count(const Node* target) const {
    Impl::Entry* e = impl_->find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->slots.begin(), e->slots.end(), [](const Impl::Slot& s) { return !s.removed; }));
}

size_t ActionRunner::totalCount() const {
    size_t n = 0;
    for (auto& e : impl_->entries)
        for (auto& s : e->slots)
            if (!s.removed) ++n;
    return n;
}

void ActionRunner::pause(Node* target) {
    if (Impl::Entry* e = impl_->find(target)) e->paused = true;
}

void ActionRunner::resume(Node* target) {
    if (Impl::Entry* e = impl_->find(target)) e->paused = false;
}

void ActionRunner::tick(float dt, uint64_t frame) {
    Impl& m = *impl_;
    ++m.ticking;
    // Entries and slots added during the tick were added in this frame and wait for the next;
    // indices, not iterators, because the lists may grow under us.
    for (size_t i = 0; i < m.entries.size(); ++i) {
        Impl::Entry* e = m.entries[i].get();
        for (size_t j = 0; j < e->slots.size(); ++j) {
            if (e->paused) break;
            Impl::Slot& s = e->slots[j];
            if (s.removed || s.addedFrame >= frame) continue;
            Action* a = s.action.get();
            const uint64_t epoch = e->epoch;
            a->step(dt);
            if (e->epoch != epoch) break; // every action of the node was stopped meanwhile
            Impl::Slot& after = e->slots[j]; // the list may have moved
            if (!after.removed && a->isDone()) {
                after.removed = true;
                a->stop();
                m.dirty = true;
            }
        }
    }
    --m.ticking;
    if (m.dirty && m.ticking == 0) m.compact();
}

} // namespace eng
