// Dialogue subtitles typed out frame by frame at 1/60 s, with the default 0.1 s per character.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Classes/Subtitles.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/services/Scheduler.h"
#include "engine/testing/Headless.h"

namespace {

// One call of the text callback, where the frame is the fixture's own counter, so reports can be
// compared with the frame in which a test started.
struct TextReport {
    int frame;
    std::string shown;
    int32_t value;
};
struct EndReport {
    int frame;
    int index;
    std::string text;
};

// Subtitles in a running headless engine, with every callback recorded by frame.
class SubtitlesTest : public ::testing::Test {
protected:
    // The scene runs and takes one step before the subtitles exist. That step is not counted, so
    // frame 0 is the moment they are made.
    void SetUp() override {
        h.run(eng::Scene::create());
        h.step();
        subtitles = eng::makeRef<Subtitles>();
        subtitles->m_textCallback = [this](const DialogueData& line, const std::string& shown, int32_t value) {
            EXPECT_EQ(value, line.value);
            // The shown text and the reported one agree, and the buffer is terminated in place.
            EXPECT_EQ(std::string(subtitles->shownText()), shown.c_str());
            texts.push_back({frame, shown, value});
        };
        // The end is recorded before moving on, so the report keeps the finished line's index.
        // With nextOnEnd the move happens inside the callback, as an owner would do it.
        subtitles->m_endCallback = [this](int index, const DialogueData& line) {
            ends.push_back({frame, index, line.text});
            if (nextOnEnd) subtitles->nextDialogue();
        };
    }

    // The counter goes up before the engine steps, so whatever a step reports carries that step's
    // own number, starting from 1.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            h.step();
        }
    }

    std::vector<std::string> shownTexts() const {
        std::vector<std::string> all;
        for (const auto& t : texts) all.push_back(t.shown);
        return all;
    }

    eng::testing::Headless h;
    eng::RefPtr<Subtitles> subtitles;
    std::vector<TextReport> texts;
    std::vector<EndReport> ends;
    bool nextOnEnd = false;
    int frame = 0;
};

struct TypingCase {
    const char* label;
    const char* text;
    std::vector<const char*> characters; // in typing order
};

// The cases cover characters of one to four bytes. The mixed one has 1 + 3 + 2 + 4 = 10 bytes but
// must take just four typing steps.
const TypingCase kTypingCases[] = {
    {"ascii", "Wash it up", {"W", "a", "s", "h", " ", "i", "t", " ", "u", "p"}},
    {"cyrillic", "Стирка", {"С", "т", "и", "р", "к", "а"}},
    {"three-byte", "€洗濯", {"€", "洗", "濯"}},
    {"four-byte", "🧺👕", {"🧺", "👕"}},
    {"mixed", "a€я🧦", {"a", "€", "я", "🧦"}},
};

TEST_F(SubtitlesTest, TypesEachLineOneWholeCharacterPerInterval) {
    for (const auto& c : kTypingCases) {
        SCOPED_TRACE(c.label);
        texts.clear();
        ends.clear();
        subtitles->setDialogueList({{"girl", c.text, 17}});
        subtitles->m_isRunning = true;
        const int start = frame;
        // Eight frames a character is more than the slowest accepted gap of seven, and 30 more
        // follow. Ten letters need at most 70 of their 110 frames, so a late extra report would be
        // caught.
        step(8 * static_cast<int>(c.characters.size()) + 30);
        subtitles->m_isRunning = false;

        std::vector<std::string> expected;
        std::string grown;
        // The appended string is copied at each turn, giving every prefix in order: "W", "Wa",
        // "Was" and so on.
        for (const char* ch : c.characters) expected.push_back(grown += ch);
        EXPECT_EQ(shownTexts(), expected);
        for (const auto& t : texts) EXPECT_EQ(t.value, 17);

        // 0.1 s at 1/60 s a frame: every character the same six or seven frames after the last.
        ASSERT_FALSE(texts.empty());
        // The first gap counts from the start of this case and must equal the later ones, so time
        // left over from the previous line would show here. Six frames make 0.1 s only up to
        // rounding, hence the allowed seventh.
        const int gap = texts[0].frame - start;
        EXPECT_TRUE(gap == 6 || gap == 7) << gap;
        for (size_t i = 1; i < texts.size(); ++i) EXPECT_EQ(texts[i].frame - texts[i - 1].frame, gap) << i;

        ASSERT_EQ(ends.size(), 1u);
        // The end comes in the same frame as the last character, not one interval later.
        EXPECT_EQ(ends[0].frame, texts.back().frame);
        EXPECT_EQ(ends[0].index, 0);
        EXPECT_EQ(ends[0].text, c.text);
        // The length is in bytes, not characters: the six letters of "Стирка" give 12.
        EXPECT_EQ(subtitles->shownLength(), static_cast<int>(std::strlen(c.text)));
    }
}

// Neither half is enough alone: first there is no list, then a list while not running. Typing
// begins only once both are there.
TEST_F(SubtitlesTest, DoesNothingUntilRunningWithLines) {
    step(30);
    subtitles->setDialogueList({{"", "Hi", 0}});
    step(30);
    EXPECT_TRUE(texts.empty());
    subtitles->m_isRunning = true;
    step(30);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"H", "Hi"}));
}

TEST_F(SubtitlesTest, AnEmptyListLeavesNoBufferAndTypesNothing) {
    subtitles->setDialogueList({{"", "Hi", 0}});
    // The first list makes a buffer, so the null pointer below shows that an empty list also drops
    // an existing one.
    subtitles->setDialogueList({});
    EXPECT_EQ(subtitles->shownText(), nullptr);
    subtitles->m_isRunning = true;
    step(60);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(subtitles->nextDialogue());
    EXPECT_FALSE(subtitles->jumpToDialogue(0));
}

TEST_F(SubtitlesTest, ShowingAWholeLineOfAnEmptyListOnlyReportsTheAssertion) {
    subtitles->setDialogueList({});
    // Clearing the log first makes the count of one below belong to showWholeDialogue alone.
    h.clearLog();
    subtitles->showWholeDialogue();
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(ends.empty());
    ASSERT_EQ(h.logLines().size(), 1u);
    const std::string& line = h.logLines()[0];
    for (const char* part : {"Subtitles::m_dialogueList::size() must >0", "jni/../../../Classes/Subtitles",
                             "showWholeDialogue", "40"}) {
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    }
}

TEST_F(SubtitlesTest, ShowWholeDialogueShowsTheRestAndReportsTheEndEveryTime) {
    subtitles->setDialogueList({{"", "Стирка", 3}});
    subtitles->m_isRunning = true;
    // Two letters take 12 or 14 frames and a third needs at least 18, so 14 frames give exactly
    // two at either gap.
    step(14); // two letters
    ASSERT_EQ(shownTexts(), (std::vector<std::string>{"С", "Ст"}));

    subtitles->showWholeDialogue();
    EXPECT_EQ(texts.back().shown, "Стирка");
    EXPECT_EQ(std::string(subtitles->shownText()), "Стирка");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].index, 0);

    // The rest of the line came as a single third report. Typing adds nothing after it, while a
    // repeated call below reports both the text and the end again.
    step(60); // nothing left to type
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(ends.size(), 1u);

    subtitles->showWholeDialogue();
    EXPECT_EQ(texts.size(), 4u);
    EXPECT_EQ(ends.size(), 2u);
}

struct MoveCase {
    const char* label;
    bool next;  // nextDialogue, else jumpToDialogue(index)
    int index;
    bool moves;
    int newIndex;
};

// The valid indexes are 0 to 2, so -1 and 3 are the nearest refused values on either side.
const MoveCase kMoveCases[] = {
    {"next from the middle", true, 0, true, 2},
    {"jump back to the first", false, 0, true, 0},
    {"jump to the last", false, 2, true, 2},
    {"jump to the line it is on", false, 1, true, 1},
    {"jump before the first", false, -1, false, 1},
    {"jump to the size", false, 3, false, 1},
    {"jump far past the end", false, 1000, false, 1},
};

TEST_F(SubtitlesTest, MovingToALineChecksItsBoundsAndRestartsTyping) {
    for (const auto& c : kMoveCases) {
        SCOPED_TRACE(c.label);
        subtitles->m_isRunning = false;
        subtitles->setDialogueList({{"", "one", 1}, {"", "two", 2}, {"", "three!", 3}});
        ASSERT_TRUE(subtitles->jumpToDialogue(1));
        subtitles->m_isRunning = true;
        step(14); // "tw"
        ASSERT_EQ(std::string(subtitles->shownText()), "tw");
        texts.clear();
        ends.clear();

        EXPECT_EQ(c.next ? subtitles->nextDialogue() : subtitles->jumpToDialogue(c.index), c.moves);
        EXPECT_TRUE(texts.empty() && ends.empty()) << "no callback when moving";
        EXPECT_EQ(subtitles->currentIndex(), c.newIndex);
        // A move that succeeds restarts typing even when it goes to the line already shown. A
        // refused one leaves the index, the length and the typed "tw" as they were.
        if (c.moves) {
            EXPECT_EQ(subtitles->shownLength(), 0);
            EXPECT_EQ(std::string(subtitles->shownText()), "");
            // The buffer is sized for the new line's bytes and a terminator: "three!" needs 6 + 1
            // = 7.
            EXPECT_EQ(subtitles->shownCapacity(), subtitles->dialogueList()[c.newIndex].text.size() + 1);
            // Seven frames cover one interval at either gap but fall short of two, so exactly one
            // character is due.
            step(7);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].shown, subtitles->dialogueList()[c.newIndex].text.substr(0, 1));
        } else {
            EXPECT_EQ(subtitles->shownLength(), 2);
            EXPECT_EQ(std::string(subtitles->shownText()), "tw");
        }
    }

    subtitles->setDialogueList({{"", "one", 1}, {"", "two", 2}});
    ASSERT_TRUE(subtitles->jumpToDialogue(1));
    EXPECT_FALSE(subtitles->nextDialogue()) << "on the last line";
    EXPECT_EQ(subtitles->currentIndex(), 1);
}

TEST_F(SubtitlesTest, AnEmptyLineReportsItsEndOnceSoTheOwnerMovesOn) {
    nextOnEnd = true;
    subtitles->setDialogueList({{"", "A", 1}, {"", "", 2}, {"", "", 3}, {"", "B", 4}});
    subtitles->m_isRunning = true;
    step(60);
    ASSERT_EQ(ends.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ends[i].index, i);
    EXPECT_EQ(ends[2].frame, ends[1].frame + 1) << "an empty line ends on its first step";
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"A", "B"}));

    subtitles->setDialogueList({{"", "", 5}});
    ends.clear();
    step(60);
    ASSERT_EQ(ends.size(), 1u) << "reported once, not every frame";
    // The end falls on the first of these 60 steps: they are frames 61 to 120, and 120 - 59 = 61.
    EXPECT_EQ(ends[0].frame, frame - 59);
    EXPECT_TRUE(texts.size() == 2) << "an empty line shows no text change";
}

TEST_F(SubtitlesTest, TheStepRunsFromConstructionToDestruction) {
    auto& scheduler = eng::Director::getInstance().getScheduler();
    // The plain pointer holds no reference, so it does not keep the object alive; after the reset
    // it serves only as the key to ask the scheduler with.
    Subtitles* raw = subtitles.get();
    EXPECT_TRUE(scheduler.isScheduled(raw, "Subtitles::update"));
    subtitles.reset();
    EXPECT_FALSE(scheduler.isScheduled(raw, "Subtitles::update"));
    step(5);
}

TEST_F(SubtitlesTest, TheOwnerMayLetGoFromTheEndCallback) {
    subtitles->setDialogueList({{"", "ok", 0}});
    // This replaces the fixture's end recorder, and the subtitles are let go in the middle of
    // their own step. The text recorder stays, so both letters are still seen.
    subtitles->m_endCallback = [this](int, const DialogueData&) { subtitles.reset(); };
    subtitles->m_isRunning = true;
    step(30);
    EXPECT_FALSE(subtitles);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"o", "ok"}));
}

// The character copy on its own.
struct CopyCase {
    const char* label;
    std::string data;
    // Source bytes passed over, including skipped ones, so it can exceed what is written: two
    // stray bytes and "a" consume 3 and write 1.
    int consumed;
    std::string written;
};

TEST(Utf8Copy, CopiesOneWholeCharacterAndPassesOverStrayContinuationBytes) {
    // A literal is split before "a" because a hex escape would take that letter as another digit.
    // In the cut-off case the copy stops at the terminating zero, short of the three bytes its
    // lead byte announces.
    const CopyCase cases[] = {
        {"ascii", "ab", 1, "a"},
        {"two bytes", "яz", 2, "я"},
        {"three bytes", "€z", 3, "€"},
        {"four bytes", "🧺z", 4, "🧺"},
        {"lead byte 0xFF", "\xFF\x81\x82\x83z", 4, "\xFF\x81\x82\x83"},
        {"stray bytes first", "\x80\xBF" "a", 3, "a"},
        {"stray bytes before a three-byte one", "\x80€", 4, "€"},
        {"cut off by the end", "\xE2\x82", 2, "\xE2\x82"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        char out[8] = {};
        EXPECT_EQ(DialogueTyper::copyUtf8Word(out, c.data.c_str()), c.consumed);
        EXPECT_EQ(std::string(out), c.written);
    }
}

// Unlike the plain copy, this one writes a question mark for each malformed byte instead of
// skipping or copying it, so output and input stay equally long.
TEST(Utf8Copy, TheBoundedCopyStaysInsideTheTextAndTheBuffer) {
    const CopyCase cases[] = {
        {"whole", "€", 3, "€"},
        {"cut off by the end of the text", "\xF0\x9F\xA7", 3, "???"},
        {"only stray bytes", "\x80\x80", 2, "??"},
        {"stray bytes in their own places", "\x80" "a", 2, "?a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        char out[8] = {};
        // The output limit is exactly the text's size, which is enough only because no byte grows
        // when it is replaced.
        EXPECT_EQ(DialogueTyper::copyUtf8WordBounded(out, out + c.data.size(), c.data.data(),
                                                     c.data.data() + c.data.size()),
                  c.consumed);
        EXPECT_EQ(std::string(out), c.written);
    }
    // The filler shows which bytes were touched. With room for two, the three-byte character is
    // still consumed whole, but only two marks are written.
    char out[4] = {'x', 'x', 'x', 'x'};
    const std::string euro = "€";
    EXPECT_EQ(DialogueTyper::copyUtf8WordBounded(out, out + 2, euro.data(), euro.data() + 3), 3);
    EXPECT_EQ(std::string(out, 4), "??xx") << "no room for the whole character: nothing past the buffer";
    EXPECT_EQ(DialogueTyper::copyUtf8WordBounded(out, out + 4, euro.data(), euro.data()), 0);
}

TEST_F(SubtitlesTest, AMalformedEndShowsQuestionMarksAndStaysTerminated) {
    subtitles->setDialogueList({{"", std::string("ok\xE2\x82", 4), 0}, {"", std::string("a\x80\x80", 3), 0}});
    subtitles->m_isRunning = true;
    nextOnEnd = true;
    step(60);
    // The two broken bytes at the end of each line appear together in one step, one mark per byte.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"o", "ok", "ok??", "a", "a??"}));
    ASSERT_EQ(ends.size(), 2u);
    // The second line is still current, as there is none to move to: three bytes fill a buffer of
    // four, and the last stays zero.
    EXPECT_EQ(subtitles->shownText()[subtitles->shownCapacity() - 1], '\0');
}

} // namespace
