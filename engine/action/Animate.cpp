// Frame animation: pictures shown in turn on a sprite, once, keeping the last one.
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

class Animate : public Action {
public:
    Animate(std::vector<std::string> frames, float delay)
        : Action(delay * static_cast<float>(frames.size())), frames_(std::move(frames)), delay_(delay) {}
    RefPtr<Action> clone() const override { return makeRef<Animate>(frames_, delay_); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        sprite_ = dynamic_cast<Sprite*>(target);
        next_ = 0;
    }
    void update(float t) override {
        if (!target_ || !sprite_ || frames_.empty()) return;
        // Picture i starts at i / n of the way; only the latest one reached is set.
        const auto n = static_cast<int>(frames_.size());
        const float at = t * static_cast<float>(n) + 1e-4f;
        int show = -1;
        while (next_ < n && at >= static_cast<float>(next_)) show = next_++;
        if (show >= 0) sprite_->setTexture(frames_[show]);
    }

private:
    std::vector<std::string> frames_;
    float delay_;
    Sprite* sprite_ = nullptr;
    int next_ = 0;
};

} // namespace

ActionPtr animate(const std::vector<std::string>& frames, float delayPerFrame) {
    return makeRef<Animate>(frames, delayPerFrame > 0 ? delayPerFrame : 0);
}

} // namespace eng
