#pragma once
// DialogueTyper is the typewriter behind Subtitles: it types a list of dialogue lines out one
// whole UTF-8 character per interval and reports every change of the shown text through a
// callback. It knows nothing of the engine; Subtitles drives it from the scheduler.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One dialogue line.
struct DialogueData {
    std::string name;  // carried with the line; the typing never reads it
    std::string text;  // UTF-8
    int32_t value = 0; // handed to the text callback with every change
};

class DialogueTyper {
public:
    // (current line, the text shown so far, the line's value)
    using TextCallback = std::function<void(const DialogueData& line, const std::string& shown, int32_t value)>;
    // (index of the line, the line) when the line is complete
    using EndCallback = std::function<void(int index, const DialogueData& line)>;

    // Written by the owner directly. A callback counts as set when it is not empty.
    bool m_isRunning = false;
    float m_interval = 0.1f; // seconds per character
    TextCallback m_textCallback;
    EndCallback m_endCallback;

    // Replaces the lines and starts again at line 0, nothing shown. Running state and
    // callbacks stay as they are.
    void setDialogueList(const std::vector<DialogueData>& list);
    // Shows the current line whole at once and reports it, also when it was complete already.
    // False, and nothing done, with no lines.
    bool showWholeDialogue();
    // Move to the next line / to line `index`, nothing shown. False, and nothing changed, when
    // there is no such line. No callback is called.
    bool nextDialogue();
    bool jumpToDialogue(int index);

    // The per-frame step: adds at most one character once `m_interval` has passed.
    void update(float dt);

    // Copies the UTF-8 character at `data` to `out` and returns the bytes of `data` consumed.
    // Stray continuation bytes before it are passed over: counted, not written, and `out` does
    // not move for them. The bytes after a lead byte are copied as they are, but never past a
    // zero byte, so a zero-terminated text is never read past its end. Writes at most 4 bytes.
    static int copyUtf8Word(char* out, const char* data);
    // The typing's own copy: reads only [data, dataEnd) and writes only [out, outEnd), and
    // keeps the shown text in step with the text byte for byte. Bytes that make no character
    // (stray continuation bytes, a character cut off by the end of the text or of `out`) are
    // shown as '?' in their own places. Returns the bytes consumed; 0 only when data == dataEnd.
    static int copyUtf8WordBounded(char* out, const char* outEnd, const char* data, const char* dataEnd);

    const std::vector<DialogueData>& dialogueList() const { return m_dialogueList; }
    int currentIndex() const { return m_currentIndex; }
    float elapsed() const { return m_elapsed; }
    // The shown text, zero-terminated; null while there are no lines.
    const char* shownText() const { return m_shownText.get(); }
    // Bytes of the current text shown; one more than the text's length after showWholeDialogue.
    int shownLength() const { return m_shownLength; }
    size_t shownCapacity() const { return m_shownCapacity; }

private:
    void startLine(int index);
    const DialogueData& currentLine() const { return m_dialogueList[static_cast<size_t>(m_currentIndex)]; }
    int currentTextLength() const { return static_cast<int>(currentLine().text.size()); }
    // Calls the end callback unless a callback before it moved to another line.
    void reportEnd(const DialogueData& line, uint64_t lineGeneration);

    std::vector<DialogueData> m_dialogueList;
    float m_elapsed = 0.0f;      // since the last character was added
    int m_currentIndex = 0;
    std::unique_ptr<char[]> m_shownText; // capacity: byte length of the current text + 1
    size_t m_shownCapacity = 0;
    int m_shownLength = 0;
    // An empty line never passes the typing test; its end is reported once by the step.
    bool m_emptyLineEndReported = false;
    uint64_t m_lineGeneration = 0; // counts every change of the current line
};
