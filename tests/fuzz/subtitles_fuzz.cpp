// Random bytes as dialogue text, typed, shown whole and moved through in random order, also
// from inside the callbacks. Under AddressSanitizer every buffer below is allocated to its exact
// size, so a read past a text or a write past the shown buffer stops the run; the checks add
// that the shown text is always terminated within its capacity and follows the text byte for
// byte (a byte of the text, or '?' where the text's bytes make no character).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Classes/DialogueTyper.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::check;

void checkShown(const DialogueTyper& typer) {
    if (typer.dialogueList().empty()) {
        check(typer.shownText() == nullptr, "a buffer without lines");
        return;
    }
    const std::string& text = typer.dialogueList()[static_cast<size_t>(typer.currentIndex())].text;
    check(typer.shownText() != nullptr, "no buffer for the current line");
    check(typer.shownCapacity() == text.size() + 1, "capacity is not the text's length plus one");
    check(typer.shownLength() >= 0 && static_cast<size_t>(typer.shownLength()) <= typer.shownCapacity(),
          "shown length outside the buffer");
    const size_t shown = std::min(static_cast<size_t>(typer.shownLength()), text.size());
    check(typer.shownText()[shown] == '\0', "shown text not terminated at its length");
    for (size_t i = 0; i < shown; ++i) {
        const char c = typer.shownText()[i];
        check(c == text[i] || c == '?', "shown byte neither the text's nor '?'");
    }
}

// Walks a whole text through both copies, each on buffers of exactly the needed size.
void copyWholeText(const std::string& text) {
    // The bounded copy over the text's exact bytes, into a buffer of the text's length.
    const size_t n = text.size();
    auto data = std::make_unique<char[]>(n ? n : 1);
    std::memcpy(data.get(), text.data(), n);
    auto out = std::make_unique<char[]>(n ? n : 1);
    size_t at = 0;
    while (at < n) {
        int used = DialogueTyper::copyUtf8WordBounded(out.get() + at, out.get() + n, data.get() + at, data.get() + n);
        check(used >= 1 && static_cast<size_t>(used) <= n - at, "bounded copy consumed nothing or too much");
        at += static_cast<size_t>(used);
    }

    // The plain copy over the text up to its first zero, zero-terminated, into 4 bytes.
    const size_t z = std::strlen(text.c_str());
    auto terminated = std::make_unique<char[]>(z + 1);
    std::memcpy(terminated.get(), text.c_str(), z + 1);
    char word[4];
    at = 0;
    while (at < z) {
        int used = DialogueTyper::copyUtf8Word(word, terminated.get() + at);
        check(used >= 1 && static_cast<size_t>(used) <= z - at + 1, "plain copy ran past the terminator");
        at += static_cast<size_t>(used);
    }
}

std::vector<DialogueData> makeLines(FuzzedDataProvider& in) {
    std::vector<DialogueData> lines(in.ConsumeIntegralInRange<size_t>(0, 4));
    for (auto& line : lines) {
        line.text = in.ConsumeRandomLengthString(64);
        line.value = in.ConsumeIntegral<int32_t>();
        copyWholeText(line.text);
    }
    return lines;
}

enum class Move : uint8_t { none, next, jump, whole, newList, stop };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    DialogueTyper typer;
    typer.setDialogueList(makeLines(in));
    checkShown(typer);

    // What the callbacks do to the typer, chosen by the input; `depth` stops a callback that
    // shows the whole line from recursing for ever.
    Move onText = static_cast<Move>(in.ConsumeIntegralInRange<int>(0, 5));
    Move onEnd = static_cast<Move>(in.ConsumeIntegralInRange<int>(0, 5));
    const int jumpTarget = in.ConsumeIntegralInRange<int>(-2, 5);
    std::vector<DialogueData> spareLines = makeLines(in);
    int depth = 0;
    auto act = [&](Move move) {
        if (depth > 3) return;
        ++depth;
        switch (move) {
        case Move::none: break;
        case Move::next: typer.nextDialogue(); break;
        case Move::jump: typer.jumpToDialogue(jumpTarget); break;
        case Move::whole: typer.showWholeDialogue(); break;
        case Move::newList: typer.setDialogueList(spareLines); break;
        case Move::stop: typer.m_isRunning = false; break;
        }
        checkShown(typer);
        --depth;
    };
    typer.m_textCallback = [&](const DialogueData& line, const std::string& shown, int32_t value) {
        check(value == line.value, "text callback's value is not the line's");
        check(shown.size() <= line.text.size(), "shown text longer than the line");
        checkShown(typer);
        act(onText);
    };
    typer.m_endCallback = [&](int index, const DialogueData&) {
        check(index >= 0, "negative line index");
        checkShown(typer);
        act(onEnd);
    };

    typer.m_isRunning = true;
    const float steps[] = {1.0f / 60.0f, 0.1f, 0.5f, 0.0f};
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
        case 1:
        case 2: typer.update(steps[in.ConsumeIntegralInRange<int>(0, 3)]); break;
        case 3: typer.showWholeDialogue(); break;
        case 4: typer.nextDialogue(); break;
        case 5: typer.jumpToDialogue(in.ConsumeIntegralInRange<int>(-2, 5)); break;
        case 6: typer.setDialogueList(makeLines(in)); break;
        case 7: typer.m_isRunning = !typer.m_isRunning; break;
        }
        checkShown(typer);
    }
    // Whatever is left of the current line types out to its end.
    typer.m_isRunning = true;
    typer.m_textCallback = nullptr;
    typer.m_endCallback = nullptr;
    for (int i = 0; i < 80; ++i) {
        typer.update(1.0f);
        checkShown(typer);
    }
    if (!typer.dialogueList().empty()) {
        const size_t length = typer.dialogueList()[static_cast<size_t>(typer.currentIndex())].text.size();
        check(static_cast<size_t>(typer.shownLength()) >= length, "typing stalled before the end of the line");
    }
    return 0;
}
