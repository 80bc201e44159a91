/*
 * Drives the inherited typer from the engine's scheduler, from construction until destruction.
 */
#include "Classes/Subtitles.h"

#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/Scheduler.h"

namespace {
constexpr const char* StepKey = "Subtitles::update";
}

Subtitles::Subtitles() {
    eng::Director::getInstance().getScheduler().schedule(
        this, StepKey,
        [this](float dt) {
            // An owner may let go of the subtitles from a callback; they stay alive until the
            // step is over.
            if (referenceCount() == 0) {
                // With a count of zero no RefPtr owns the object, and a temporary one would
                // destroy it on release, so the step runs without it.
                update(dt);
                return;
            }
            eng::RefPtr<Subtitles> keepAlive(this);
            update(dt);
        },
        0.0f, false, 0.0f, false);
}

Subtitles::~Subtitles() {
    // The step's lambda holds a raw this, so it must be unscheduled, under the same target and
    // key, before the object goes.
    eng::Director::getInstance().getScheduler().unschedule(this, StepKey);
}

void Subtitles::showWholeDialogue() {
    if (dialogueList().empty()) {
        eng::assertReport("Subtitles::m_dialogueList::size() must >0", "jni/../../../Classes/Subtitles",
                          "showWholeDialogue", 40);
        return;
    }
    DialogueTyper::showWholeDialogue();
}
