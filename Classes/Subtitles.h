#pragma once
// Subtitles types out a list of dialogue lines one character at a time and reports every change
// of the shown text to its owner, who puts it into a label or wherever it likes. It draws
// nothing itself.
//
//     eng::RefPtr<Subtitles> subtitles = eng::makeRef<Subtitles>();
//     subtitles->setDialogueList({{"girl", "Let's wash!", 1}, {"girl", "Blue ones first.", 2}});
//     subtitles->m_textCallback = [this](const DialogueData& line, const std::string& shown, int32_t) {
//         showSpeech(line.name, shown);   // the owner's own drawing
//     };
//     subtitles->m_endCallback = [s = subtitles.get()](int, const DialogueData&) { s->nextDialogue(); };
//     subtitles->m_isRunning = true;
//
// The scheduler does not keep it alive: the owner holds a reference while the subtitles run.
#include "Classes/DialogueTyper.h"
#include "engine/core/Ref.h"

class Subtitles : public eng::Ref, public DialogueTyper {
public:
    // Registers the per-frame step with the engine's scheduler, every frame, not paused.
    Subtitles();
    ~Subtitles() override;

    // Shows the current line whole; with no lines, only reports the failed assertion.
    void showWholeDialogue();
};
