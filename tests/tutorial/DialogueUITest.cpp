/*
 * Plays conversations through the dialogue box with simulated frames and taps, and checks what
 * reaches the label, the speaker and the event channels. The fixture builds the box, joins it to
 * TriggerDialogue and records the sounds, panel states and main UI states it raises, for the tests
 * to compare as whole lists. Time passes only when a test steps the scene, so typing speed can be
 * measured exactly. The table tests need no scene: they fill conversations from CSV text or
 * content files and check the texts or the problems reported.
 */
#include "tutorial/DialogueUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameContent.h"
#include "core/ContentDatabase.h"
#include "core/StaticEventsManager.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "persistence/SaveTestSupport.h"
#include "tutorial/DialogueUIView.h"
#include "tutorial/DialoguesContentSection.h"

namespace Mirewick {
namespace {

using Position = DialoguePart::Speaker_Position;

const std::string SOURCE_DIR = MIREWICK_SOURCE_DIR;

SO_DialogueData Conversation(std::vector<std::string> lines) {
    SO_DialogueData data;
    data.ID = "Test";
    const Position positions[] = {Position::Left, Position::Middle, Position::Right};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        data.Dialogues.push_back({"frogs/frog_idle.svg", positions[i % 3], lines[i]});
    }
    return data;
}

/// The dialogue box as the scene assembly makes it, joined to its channel, played with taps on
/// the screen.
struct DialogueFixture : ::testing::Test {
    // The channels are initialized before anything subscribes. The recorders join only after the
    // box is initialized, so events raised while it is set up do not appear in the lists.
    void SetUp() override {
        StaticEventsManager::Initialize();
        Engine::SceneObject& canvas = t.scene.CreateObject("Canvas");
        DialogueUI::References refs = DialogueUIView::Build(canvas);
        refs.sfxOnClick = &click;
        refs.sfxOnPanelShow = &show;
        // Kept so that tests compare the speaker with the places the view itself chose, not with
        // numbers copied here.
        positions = refs.speakerPositions;
        box = &t.scene.CreateObject("DialogueUI").AddComponent<DialogueUI>(refs);
        t.Frame();
        box->Initialize();
        subs.push_back(
            StaticEventsManager::PlaySoundEffect.Subscribe([this](const SO_ID* s) { sounds.push_back(s); }));
        subs.push_back(StaticEventsManager::OnPanelActiveStateChange.Subscribe(
            [this](bool s) { panelStates.push_back(s); }));
        subs.push_back(
            StaticEventsManager::ShowMainUIState.Subscribe([this](bool s) { mainUI.push_back(s); }));
    }

    // The channel carries a pointer to the data, so each test keeps its conversation in a local
    // that lives as long as the test.
    void Trigger(const SO_DialogueData& data, std::function<void()> onEnded) {
        StaticEventsManager::TriggerDialogue.Invoke(&data, std::move(onEnded));
    }
    void TapScreen() { t.Tap({540, 600}); }
    // Finds the text by walking the object names from the canvas down, so renaming one of these
    // objects in the view means changing the path here too.
    std::string Label() {
        return t.scene.Find("Canvas")
            ->FindChild("DialogueBox")
            ->FindChild("DialogueBoard")
            ->FindChild("_dialogueText")
            ->GetComponent<Engine::UiText>()
            ->Text();
    }
    Engine::UiImage& Speaker() {
        return *t.scene.Find("Canvas")
                    ->FindChild("DialogueBox")
                    ->FindChild("_speakerSprite")
                    ->GetComponent<Engine::UiImage>();
    }
    bool BoxShown() { return t.scene.Find("Canvas")->FindChild("DialogueBox")->IsActiveSelf(); }
    /// Runs frames until the line shows in full; the seconds it took.
    double TypeOut(double step = 1.0 / 60.0) {
        // Counts simulated seconds, not real ones. A line that is already complete gives 0.
        double seconds = 0;
        // The ten-second limit makes a line that never completes fail its test instead of hanging
        // the run.
        while (!box->IsLineComplete() && seconds < 10) {
            t.scene.Step(float(step));
            seconds += step;
        }
        return seconds;
    }

    EngineTest::UiTestScene t;
    // The recorded sounds are compared by address, so these two objects must be the very ones
    // handed to the box.
    SO_ID click{"Click"};
    SO_ID show{"Show"};
    DialogueUI* box = nullptr;
    std::array<Engine::Vec2, 3> positions{};
    std::vector<const SO_ID*> sounds;
    std::vector<bool> panelStates;
    std::vector<bool> mainUI;
    // Declared last and so destroyed first, while the lists its callbacks write to still exist.
    std::vector<Engine::Subscription> subs;
};

// Everything up to the empty label is checked before a single frame has run: the trigger itself
// shows the box, plays the sound and hides the main UI, and only the typing waits for time.
TEST_F(DialogueFixture, ALineTypesOneCharacterPerStepBesideItsSpeaker) {
    const SO_DialogueData data = Conversation({"Hello", "Ribbit", "Bye"});
    Trigger(data, [] {});
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(sounds, std::vector<const SO_ID*>{&show});
    EXPECT_EQ(panelStates, std::vector<bool>{true});
    EXPECT_EQ(mainUI, std::vector<bool>{false});
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Speaker().GetSprite().path, "frogs/frog_idle.svg");
    EXPECT_EQ(Speaker().Layout().position, positions[0]);

    // Five characters at 0.02 s each, with frames fine enough not to stretch the waits.
    const double seconds = TypeOut(0.004);
    // Five waits of 0.02 s make 0.1 s. The lower bound leaves a little for rounding, and the upper
    // one allows 32 steps of 0.004 s where 25 would do.
    EXPECT_GE(seconds, 0.099);
    EXPECT_LE(seconds, 0.13);
    EXPECT_EQ(Label(), "Hello");

    TapScreen();
    EXPECT_EQ(box->CurrentDialogueIdx(), 1);
    EXPECT_EQ(Speaker().Layout().position, positions[1]);
    // The tap's release frame may already have typed the first character, no more.
    EXPECT_LE(Label().size(), 1u);
    TypeOut();
    EXPECT_EQ(Label(), "Ribbit");
    TapScreen();
    EXPECT_EQ(Speaker().Layout().position, positions[2]);
}

// The 30 characters need about 0.6 s, so after two frames the line must still be typing; the
// assertion stops the test if it is not. The first tap then fills the line without moving the
// index, and only the second moves on.
TEST_F(DialogueFixture, TheFirstTapCompletesATypingLineTheSecondGoesOn) {
    const SO_DialogueData data = Conversation({"A rather long line to type out", "Next"});
    Trigger(data, [] {});
    t.Frame();
    t.Frame();
    ASSERT_FALSE(box->IsLineComplete());
    TapScreen();
    EXPECT_EQ(box->CurrentDialogueIdx(), 0);
    EXPECT_TRUE(box->IsLineComplete());
    EXPECT_EQ(Label(), "A rather long line to type out");
    TapScreen();
    EXPECT_EQ(box->CurrentDialogueIdx(), 1);
    EXPECT_EQ(sounds.back(), &click);
}

// With no characters to type, the line counts as complete before any frame. It is still a line of
// its own: it waits for a tap and is not skipped.
TEST_F(DialogueFixture, AnEmptyLineShowsNothingAndGoesOnAtTheNextTap) {
    const SO_DialogueData data = Conversation({"", "After"});
    Trigger(data, [] {});
    EXPECT_TRUE(box->IsLineComplete());
    t.Frame();
    EXPECT_EQ(Label(), "");
    TapScreen();
    EXPECT_EQ(box->CurrentDialogueIdx(), 1);
}

TEST_F(DialogueFixture, TheCallbackRunsOnceAfterTheLastLineWithTheBoxHidden) {
    const SO_DialogueData data = Conversation({"One", "Two"});
    int ended = 0;
    bool hiddenWhenCalled = false;
    Trigger(data, [&] {
        ++ended;
        // Read inside the callback, because the order matters: the box must already be hidden and
        // the conversation over, so that whoever is called back finds the screen free.
        hiddenWhenCalled = !BoxShown() && !box->IsDialogueRunning();
    });
    for (int i = 0; i < 2; ++i) {
        TypeOut();
        TapScreen();
    }
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(hiddenWhenCalled);
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(panelStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(mainUI, (std::vector<bool>{false, true}));
    // Taps after the end reach nothing.
    TapScreen();
    // Ending by hand when nothing is running must not call back a second time.
    box->DialogueEnd();
    EXPECT_EQ(ended, 1);
}

// The second request arrives while the first is typing and is kept. The tap that ends the first
// starts the second in the same step, so the box is shown again right after it, and the callbacks
// come in the order asked.
TEST_F(DialogueFixture, AConversationAskedForDuringAnotherWaitsItsTurn) {
    const SO_DialogueData first = Conversation({"First"});
    const SO_DialogueData second = Conversation({"Second"});
    std::vector<std::string> ended;
    Trigger(first, [&] { ended.push_back("first"); });
    Trigger(second, [&] { ended.push_back("second"); });
    TypeOut();
    EXPECT_EQ(Label(), "First");
    TapScreen();
    EXPECT_EQ(ended, std::vector<std::string>{"first"});
    EXPECT_TRUE(BoxShown());
    TypeOut();
    EXPECT_EQ(Label(), "Second");
    TapScreen();
    EXPECT_EQ(ended, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(BoxShown());
}

TEST_F(DialogueFixture, AConversationWithoutLinesEndsAtOnce) {
    const SO_DialogueData empty = Conversation({});
    int ended = 0;
    Trigger(empty, [&] { ++ended; });
    // Goes to the channel directly, since Trigger takes a reference and cannot pass null. A
    // missing conversation still calls back, so a caller waiting for the end is not left waiting.
    StaticEventsManager::TriggerDialogue.Invoke(nullptr, [&] { ++ended; });
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(BoxShown());
}

TEST_F(DialogueFixture, LettersOfSeveralBytesAppearWhole) {
    const SO_DialogueData data = Conversation({"Ça, 蛙!"});
    Trigger(data, [] {});
    // Just over the 0.02 s per character, so each step types one character, whatever number of
    // bytes it takes.
    t.scene.Step(0.021f);
    EXPECT_EQ(Label(), "Ç");
    t.scene.Step(0.021f);
    EXPECT_EQ(Label(), "Ça");
    // The literal is split because b is a hexadecimal digit: written together, it would be read as
    // part of the \x99 escape.
    EXPECT_EQ(DialogueUI::SplitCharacters("a\xE8\x9B\x99"
                                          "b"),
              (std::vector<std::string>{"a", "\xE8\x9B\x99", "b"}));
    // A broken sequence goes byte by byte rather than swallowing what follows.
    EXPECT_EQ(DialogueUI::SplitCharacters("\xE8\x9B"
                                          "b"),
              (std::vector<std::string>{"\xE8", "\x9B", "b"}));
}

TEST(DialogueTable, RowsFillTheLinesFromTheEnglishColumn) {
    SO_DialogueData data = Conversation({"", "", ""});
    data._csvFileName = "t.csv";
    // The rows end in \r\n, \n and \r in turn, and the quoted cell holds a comma. The cells 007
    // and 2.5 come back as 7 and 2.5, so a cell that reads as a number loses its leading zeros.
    const auto problems = data.LoadDialogueFromCSV(
        CSVReader::Parse("Speaker,English\r\nElder,007\nPip,\"Hello, pond\"\rElder,2.5"));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(data.Dialogues[0].DialogueText, "7");
    EXPECT_EQ(data.Dialogues[1].DialogueText, "Hello, pond");
    EXPECT_EQ(data.Dialogues[2].DialogueText, "2.5");
}

TEST(DialogueTable, MismatchedTablesAreReported) {
    struct Case {
        const char* table;
        const char* problem;
    };
    // The first table has a row too many for the two lines. The second has the right two, but its
    // final line break counts as an empty line. The third has no English column.
    for (const Case& c : std::vector<Case>{{"English\nOne\nTwo\nThree", "3 rows for 2 lines"},
                                           {"English\nOne\nTwo\n", "an empty line"},
                                           {"Speaker,Text\nElder,One", "no \"English\" cell"}}) {
        SO_DialogueData data = Conversation({"", ""});
        data._csvFileName = "t.csv";
        const auto problems = data.LoadDialogueFromCSV(CSVReader::Parse(c.table));
        // Must stop the test here, because problems[0] below does not exist in an empty list.
        ASSERT_FALSE(problems.empty()) << c.table;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
    SO_DialogueData missing = Conversation({"x"});
    missing._csvFileName = "none.csv";
    // The string argument picks the overload that reads the file from a folder, in place of an
    // already parsed table.
    EXPECT_FALSE(missing.LoadDialogueFromCSV(std::string("/nonexistent")).empty());
}

TEST(DialogueTable, ShippedConversationsHaveTheirTexts) {
    ContentErrors errors;
    auto content = GameContent::Load(SOURCE_DIR + "/content", SOURCE_DIR + "/assets", errors);
    ASSERT_NE(content, nullptr) << errors.Report();
    const auto* section = content->Section<DialoguesContentSection>();
    ASSERT_NE(section, nullptr);
    const SO_DialogueData* opening = section->Find("Opening");
    ASSERT_NE(opening, nullptr);
    // Without this the loop below would pass on an empty conversation, having checked nothing.
    ASSERT_FALSE(opening->Dialogues.empty());
    for (const DialoguePart& part : opening->Dialogues) {
        EXPECT_FALSE(part.DialogueText.empty());
    }
}

// Each conversation is wrong in its own way: an unknown position, an absent table and a path that
// leaves the folder. One load has to report all three, so the first problem must not end the
// check.
TEST(DialogueTable, ContentWithABrokenTableIsReportedInItsFile) {
    SaveTestSupport::TempFolder folder;
    SaveTestSupport::WriteBytes(folder.File("dialogues.json"),
                                R"({"Dialogues": [{"ID": "A", "_csvFileName": "a.csv",
                                    "Dialogues": [{"SpeakerSprite": "x.svg", "SpeakerPosition": "Up"}]},
                                   {"ID": "B", "_csvFileName": "missing.csv", "Dialogues": []},
                                   {"ID": "C", "_csvFileName": "../c.csv", "Dialogues": []}]})");
    ContentDatabase::Sections sections;
    // Only the dialogue section is given to the loader, so the folder needs no other content.
    sections.push_back(std::make_unique<DialoguesContentSection>());
    ContentErrors errors;
    ContentDatabase::Load(folder.Path(), "", errors, std::move(sections));
    const std::string report = errors.Report();
    EXPECT_NE(report.find("unknown speaker position \"Up\""), std::string::npos) << report;
    EXPECT_NE(report.find("missing.csv cannot be read"), std::string::npos) << report;
    EXPECT_NE(report.find("a file name in the content folder"), std::string::npos) << report;
}

}  // namespace
}  // namespace Mirewick
