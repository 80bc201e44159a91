/*
 * Types the current line into a zero-terminated buffer of its own, one character per elapsed
 * interval, and reports each change through the callbacks. setDialogueList, nextDialogue and
 * jumpToDialogue all go through startLine, which sizes the buffer for the new line and raises the
 * line generation. update and showWholeDialogue fill that buffer, then call the text callback and,
 * once the line is complete, the end callback. Since a callback may itself change the line, both
 * work from copies and compare generations before reporting the end.
 */
#include "Classes/DialogueTyper.h"

#include <algorithm>
#include <cstring>

namespace {

// Continuation bytes have the form 10xxxxxx, so the top two bits alone decide: 0xA9 passes, 0xC3
// does not.
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Bytes of the character a lead byte starts (a continuation byte counts as 1 here).
int sequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

} // namespace

void DialogueTyper::setDialogueList(const std::vector<DialogueData>& list) {
    m_dialogueList = list;
    m_shownText.reset();
    m_shownCapacity = 0;
    if (m_dialogueList.empty()) {
        m_currentIndex = 0;
        m_shownLength = 0;
        m_elapsed = 0.0f;
        m_emptyLineEndReported = false;
        // Raised even though no line starts, so an end still pending for the old list is dropped.
        ++m_lineGeneration;
        return;
    }
    startLine(0);
}

void DialogueTyper::startLine(int index) {
    m_currentIndex = index;
    m_shownLength = 0;
    m_elapsed = 0.0f;
    m_emptyLineEndReported = false;
    ++m_lineGeneration;
    m_shownCapacity = currentLine().text.size() + 1;
    m_shownText = std::make_unique<char[]>(m_shownCapacity); // zero-filled: shows ""
}

bool DialogueTyper::nextDialogue() {
    // Adding 1 to the index rather than taking 1 from the unsigned size avoids wrapping; with 3
    // lines, index 2 gives 3 >= 3 and stays.
    if (m_dialogueList.empty() || static_cast<size_t>(m_currentIndex) + 1 >= m_dialogueList.size()) return false;
    startLine(m_currentIndex + 1);
    return true;
}

bool DialogueTyper::jumpToDialogue(int index) {
    if (m_dialogueList.empty() || index < 0 || static_cast<size_t>(index) >= m_dialogueList.size()) return false;
    startLine(index);
    return true;
}

void DialogueTyper::reportEnd(const DialogueData& line, uint64_t lineGeneration) {
    // If the text callback moved from generation 5 to 6, the end of 5 is not reported. Restarting
    // the same index counts as a move too.
    if (m_endCallback && lineGeneration == m_lineGeneration) m_endCallback(m_currentIndex, line);
}

bool DialogueTyper::showWholeDialogue() {
    if (m_dialogueList.empty()) return false;
    const std::string& text = currentLine().text;
    std::memcpy(m_shownText.get(), text.c_str(), text.size() + 1);
    // One past the text's length, so the length test in update fails from now on and typing
    // doesn't resume on this line.
    m_shownLength = static_cast<int>(text.size()) + 1;
    // Set before the callbacks, so update won't report the end of an empty line a second time.
    m_emptyLineEndReported = true;

    // The callbacks get copies: they may give the typer new lines or move it to another one.
    const DialogueData line = currentLine();
    const uint64_t generation = m_lineGeneration;
    if (m_textCallback) m_textCallback(line, line.text, line.value);
    reportEnd(line, generation);
    return true;
}

void DialogueTyper::update(float dt) {
    if (!m_isRunning || m_dialogueList.empty()) return;
    m_elapsed += dt;
    const int length = currentTextLength();

    if (length == 0) {
        // Nothing to type, so the test below could never pass and an owner waiting for the
        // end would wait for ever: report it once, now.
        if (m_emptyLineEndReported) return;
        m_emptyLineEndReported = true;
        const DialogueData line = currentLine();
        reportEnd(line, m_lineGeneration);
        return;
    }
    // A complete line stops here on every later frame, which is why its end is reported just once
    // by the typing.
    if (m_elapsed < m_interval || m_shownLength >= length) return;

    const char* text = currentLine().text.data();
    char* shown = m_shownText.get();
    m_shownLength += copyUtf8WordBounded(shown + m_shownLength, shown + length, text + m_shownLength, text + length);
    shown[m_shownLength] = '\0';
    // Time beyond the interval is dropped, not carried over: a 0.25 s frame with a 0.1 s interval
    // adds one character, not two.
    m_elapsed = 0.0f;

    const DialogueData line = currentLine();
    const uint64_t generation = m_lineGeneration;
    // Worked out before the text callback, which may start another line and reset m_shownLength.
    const bool complete = m_shownLength >= length;
    if (m_textCallback) m_textCallback(line, std::string(shown, static_cast<size_t>(m_shownLength)), line.value);
    if (complete) reportEnd(line, generation);
}

int DialogueTyper::copyUtf8Word(char* out, const char* data) {
    int k = 0;
    while (isContinuation(static_cast<unsigned char>(*data))) {
        ++k;
        ++data;
    }
    const int length = sequenceLength(static_cast<unsigned char>(*data));
    int copied = 0;
    // The first byte is copied untested, so at the terminating zero this writes the zero and
    // counts it as consumed; callers must stop there themselves.
    out[copied] = data[copied];
    ++copied;
    while (copied < length && data[copied] != '\0') {
        out[copied] = data[copied];
        ++copied;
    }
    return k + copied;
}

int DialogueTyper::copyUtf8WordBounded(char* out, const char* outEnd, const char* data, const char* dataEnd) {
    const std::ptrdiff_t available = dataEnd - data;
    const std::ptrdiff_t room = std::max<std::ptrdiff_t>(outEnd - out, 0);
    // Writes outside the room are skipped while the caller's count still advances, so the return
    // value tells bytes consumed, not bytes written.
    auto put = [&](std::ptrdiff_t at, char c) {
        if (at < room) out[at] = c;
    };

    std::ptrdiff_t k = 0;
    while (k < available && isContinuation(static_cast<unsigned char>(data[k]))) put(k++, '?');
    if (k == available) return static_cast<int>(k);

    const std::ptrdiff_t length = sequenceLength(static_cast<unsigned char>(data[k]));
    const std::ptrdiff_t present = std::min(length, available - k);
    // A text ending in 0xE2 0x82 has length 3 but present 2, so two '?' are written and 2 is
    // returned, keeping both offsets equal.
    const bool whole = present == length && k + length <= room;
    for (std::ptrdiff_t i = 0; i < present; ++i) put(k + i, whole ? data[k + i] : '?');
    return static_cast<int>(k + present);
}
