/*
 * Plays short input scripts against a small interface and scene, then checks the exit code, the
 * message and the input that arrived. The fixture builds a shop panel with buttons to open and
 * close it, and Play loads a script and runs whole frames until the runner finishes. Within a
 * frame the runner acts first, then the interface takes its presses, and the scene steps last, so
 * that InputRecorder sees just what was left over. Failures carry the script's name, the line and
 * the command, and the tests compare these texts closely. The later tests need no fixture: they
 * cover the pseudo-translation marks, parse errors, file loading and a scene without input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/Camera2D.h"
#include "engine/Log.h"
#include "engine/PseudoTranslation.h"
#include "engine/ScriptRunner.h"
#include "engine/Translation.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

using namespace Engine;

namespace {

/// Writes down what the world sees of the pointer (presses the interface did not take), the
/// wheel and the back key, frame by frame.
class InputRecorder : public Component {
public:
    // For a wheel event the position holds the wheel's vertical delta in y, and for the back key
    // it stays empty.
    struct Event {
        long long frame;
        std::string what;
        Vec2 position;
    };
    std::vector<Event> events;

protected:
    void OnUpdate(float) override {
        const Input* input = GetScene().Service<Input>();
        const long long frame = GetScene().Time().frame;
        for (const Touch& t : input->Touches()) {
            // A press the interface claimed is left out entirely, which lets a test prove that a
            // tap hit a widget by finding no "down" at all. The claim has to be made before the
            // scene steps.
            if (input->IsPointerClaimed(t.id)) {
                continue;
            }
            // At most one event per touch and frame, with the beginning taking precedence over the
            // end and the end over a move. A touch that is down but still adds nothing.
            if (t.beganThisFrame) {
                events.push_back({frame, "down", t.position});
            } else if (t.endedThisFrame) {
                events.push_back({frame, "up", t.position});
            } else if (t.phase == TouchPhase::Moved) {
                events.push_back({frame, "move", t.position});
            }
        }
        if (input->WheelDelta().y != 0.0f) {
            events.push_back({frame, "wheel", {0.0f, input->WheelDelta().y}});
        }
        // Read once per frame, so two presses of the key within one frame would be recorded as a
        // single one.
        if (input->BackPressed()) {
            events.push_back({frame, "back", {}});
        }
    }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    EngineTest::UiTestScene t;
    ScriptRunner runner;
    // Points at a component in the fixture's scene, so it is not deleted here.
    InputRecorder* recorder = nullptr;
    UiPanel* shop = nullptr;

    void SetUp() override {
        recorder = &t.scene.CreateObject("World").AddComponent<InputRecorder>();
        auto& open = t.Add<UiButton>("_openShopButton", nullptr, Sprite{},
                                     UiLayout::At(UiAnchor::BottomRight, {-40, -40}, {200, 200}));
        shop =
            &t.Add<UiPanel>("_shopPanel", nullptr, Sprite{}, UiLayout::At(UiAnchor::Center, {}, {900, 1200}));
        // A child of the panel, so it is hidden whenever the panel is, without being switched off
        // itself.
        auto& close = t.Add<UiButton>("_closeShopButton", &shop->Object(), Sprite{},
                                      UiLayout::At(UiAnchor::TopRight, {-20, 20}, {120, 120}));
        open.OnClick += [this] { shop->SetVisible(true); };
        close.OnClick += [this] { shop->SetVisible(false); };
        // Every test starts with the shop closed; tests that need it open show it themselves or
        // tap the open button.
        shop->SetVisible(false);
    }

    /// Runs frames the way the app does until the script ends; the frames it took.
    int Play(const std::string& script, int maxFrames = 2000) {
        const auto error = runner.LoadText(script, "test.script");
        // The streamed *error is evaluated only when the expectation fails, which is exactly when
        // there is a value to read.
        EXPECT_FALSE(error.has_value()) << *error;
        int frames = 0;
        while (!runner.Finished() && frames < maxFrames) {
            // The order matters: the input's new frame begins before the runner feeds it, the
            // interface claims presses before the scene looks at them, and the recorder reads both
            // during the scene's step.
            t.input.BeginFrame();
            runner.Step(t.scene, EngineTest::UiTestScene::DT);
            t.ui.ProcessInput(t.input);
            t.scene.Step(EngineTest::UiTestScene::DT);
            ++frames;
        }
        return frames;
    }
    // Copies the events of one kind in the order they came. They cover the whole test, not just
    // the last Play, as the recorder is never cleared.
    std::vector<InputRecorder::Event> Of(const std::string& what) const {
        std::vector<InputRecorder::Event> out;
        for (const auto& e : recorder->events) {
            if (e.what == what) {
                out.push_back(e);
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(ScriptRunnerTest, OpensAndClosesAPanelByWidgetNames) {
    Play(R"(# open the shop and close it again
expect-widget _shopPanel hidden
tap-widget _openShopButton
expect-widget _shopPanel visible   # opened by the tap

tap-widget _closeShopButton
expect-widget _shopPanel hidden
quit
tap-widget _nothingAfterQuit
)");
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    EXPECT_EQ(runner.Message(), "test.script:8: quit");
    EXPECT_TRUE(Of("down").empty());  // every press was the interface's
}

TEST_F(ScriptRunnerTest, TappingAHiddenOrMissingWidgetStopsWithItsLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The first case has a valid tap after the failing line: had it run, the shop would be open at
    // the end. The close button counts as hidden because of its panel, and a missing widget is
    // told apart from a hidden one even where "hidden" was expected.
    const Case cases[] = {
        {"wait 0.1\ntap-widget _closeShopButton\ntap-widget _openShopButton\n",
         "test.script:2: tap-widget _closeShopButton: the widget is hidden"},
        {"tap-widget _buyButton\n", "test.script:1: tap-widget _buyButton: no widget of that name"},
        {"\n\nexpect-widget _shopPanel visible\n",
         "test.script:3: expect-widget _shopPanel visible: the widget is hidden"},
        {"expect-widget _openShopButton hidden\n",
         "test.script:1: expect-widget _openShopButton hidden: the widget is visible"},
        {"expect-widget _townNameInput hidden\n",
         "test.script:1: expect-widget _townNameInput hidden: no widget of that name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        LogCapture log;
        Play(c.script);
        EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_FAILED);
        EXPECT_EQ(runner.Message(), c.message);
        // The failure goes to the log as an error too, with the same text as the message.
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
        EXPECT_FALSE(shop->IsVisible());  // nothing after the failure ran
    }
}

TEST_F(ScriptRunnerTest, ExpectTextComparesALabelWithTheRestOfTheLine) {
    // The two spaces inside the text are part of the comparison, whereas those between the name
    // and the text and those at the end of the line are dropped. A line that ends after the name
    // expects an empty label.
    auto& label = t.Add<UiText>("_goalName", &shop->Object(), "Breaking  Ground", 40.0f,
                                UiLayout::At(UiAnchor::Top, {0, 40}, {600, 60}));
    t.Add<UiText>("_emptyLabel", &shop->Object(), "", 40.0f,
                  UiLayout::At(UiAnchor::Top, {0, 140}, {600, 60}));
    // Hidden labels are read too: a script may check a panel's text before opening it.
    Play("expect-text _goalName   Breaking  Ground  \nexpect-text _emptyLabel\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();

    struct Case {
        const char* script;
        const char* message;
    };
    // Three ways to fail: another text (here one space instead of two), a widget that exists but
    // has no text, and a name that is not found. The first quotes the actual text so the
    // difference can be read from the message.
    const Case cases[] = {
        {"expect-text _goalName Breaking Ground\n",
         "test.script:1: expect-text _goalName Breaking Ground: the text is 'Breaking  Ground'"},
        {"expect-text _openShopButton Shop\n",
         "test.script:1: expect-text _openShopButton Shop: the widget shows no text"},
        {"expect-text _missing x\n", "test.script:1: expect-text _missing x: no widget of that name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        LogCapture log;
        Play(c.script);
        EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_FAILED);
        EXPECT_EQ(runner.Message(), c.message);
    }
    label.SetText("Neighbours");
    Play("expect-text _goalName Neighbours\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();

    // A label inside a named widget is reached by its path.
    t.Add<UiText>("Amount", &shop->Object(), "x3", 40.0f, UiLayout::At(UiAnchor::Top, {0, 240}, {600, 60}));
    // Reading the text works while the panel is closed, and the second line confirms that the
    // label counts as hidden at that moment.
    Play("expect-text _shopPanel/Amount x3\nexpect-widget _shopPanel/Amount hidden\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    Play("expect-text _shopPanel/Nothing x3\n");
    EXPECT_EQ(runner.Message(), "test.script:1: expect-text _shopPanel/Nothing x3: no widget of that name");
}

TEST_F(ScriptRunnerTest, ARunToTheEndSucceeds) {
    Play("wait 0.05\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK);
    // Running off the end names only the script, with no line number, unlike an explicit quit.
    EXPECT_EQ(runner.Message(), "test.script: script done");
    // With nothing but a comment and a blank line there are no commands to run, so the first step
    // already finishes it.
    ScriptRunner empty;
    ASSERT_FALSE(empty.LoadText("# nothing\n\n").has_value());
    empty.Step(t.scene, 0.016f);
    EXPECT_TRUE(empty.Finished());
}

TEST_F(ScriptRunnerTest, WaitsLetGameTimePassBeforeTheNextCommand) {
    Play("wait 1\ntap 100 100\n");
    // Touches outside the interface are what the recorder keeps, so the tap has to land on empty
    // screen to be seen here.
    const auto downs = Of("down");
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].frame, 61);  // 60 frames of a second went by first
}

TEST_F(ScriptRunnerTest, TapsUseReferencePixels) {
    Play("tap 100 200\n");
    const auto downs = Of("down");
    const auto ups = Of("up");
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].position, (Vec2{50, 100}));  // the screen is half the reference size
    // Press and release need a frame each; within a single frame the recorder would note only the
    // press.
    EXPECT_EQ(ups[0].frame, downs[0].frame + 1);
}

TEST_F(ScriptRunnerTest, PositionsMayBeSharesOfTheScreen) {
    // The same edge whatever the window's shape: 100% is the right or bottom edge.
    Play("tap 50% 100%\ndrag 0% 50% 100% 25% 0.1\nhold 10% 200 0.1\nwheel 1 100% 0%\n");
    // The script makes three presses, from the tap, the drag and the hold; the wheel moves the
    // pointer without pressing.
    const auto downs = Of("down");
    const auto ups = Of("up");
    ASSERT_EQ(downs.size(), 3u);
    ASSERT_EQ(ups.size(), 3u);
    // Shares are taken of the 540x960 screen itself and not halved like reference pixels: 50% of
    // 540 is 270, and 100% of 960 is 960.
    EXPECT_EQ(downs[0].position, (Vec2{270, 960}));
    EXPECT_EQ(downs[1].position, (Vec2{0, 480}));
    EXPECT_EQ(ups[1].position, (Vec2{540, 240}));
    // 10% of 540 is 54, while the plain 200 is in reference pixels and becomes 100.
    EXPECT_EQ(downs[2].position, (Vec2{54, 100}));  // a share and reference pixels mixed
    EXPECT_EQ(t.input.MousePosition(), (Vec2{540, 0}));
}

TEST_F(ScriptRunnerTest, DragsMoveSteadilyFromStartToEnd) {
    Play("drag 100 1000 500 1000 0.5\n");
    const auto downs = Of("down");
    const auto moves = Of("move");
    const auto ups = Of("up");
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].position, (Vec2{50, 500}));
    EXPECT_EQ(ups[0].position, (Vec2{250, 500}));
    // Half a second at 60 frames a second gives about 30 moves; one either way is allowed for how
    // the start, the end and rounding fall.
    ASSERT_GE(moves.size(), 29u);
    EXPECT_LE(moves.size(), 31u);
    for (std::size_t i = 1; i < moves.size(); ++i) {
        // Strictly greater, so a frame in which the pointer stands still or jumps back fails as
        // well.
        EXPECT_GT(moves[i].position.x, moves[i - 1].position.x);
    }
}

TEST_F(ScriptRunnerTest, WidgetDragsGoBetweenFractionsOfTheWidgetWhereverItIs) {
    auto& slider =
        t.Add<UiSlider>("_volumeSlider", nullptr, UiLayout::At(UiAnchor::Top, {0, 300}, {800, 100}));
    // Starting at 1 makes the press at 0.9 a real change, and so the first value the handler
    // notes.
    slider.SetValueWithoutNotify(1.0f);
    std::vector<float> values;
    slider.OnValueChanged += [&values](float v) { values.push_back(v); };
    Play("drag-widget _volumeSlider 0.9 0.5 0.25 0.5 0.3\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    // A drag of 0.3 seconds lasts about 18 frames; ten changes are enough to tell a followed drag
    // from a single jump to its end.
    ASSERT_GE(values.size(), 10u);  // followed the pointer all the way
    EXPECT_NEAR(values.front(), 0.9f, 0.01f);
    EXPECT_NEAR(slider.Value(), 0.25f, 0.01f);

    slider.SetVisible(false);
    LogCapture log;
    // A hidden slider must stop the script before any press, which the unchanged value of 0.25
    // confirms.
    Play("drag-widget _volumeSlider 0 0.5 1 0.5 0.1\n");
    EXPECT_EQ(runner.Message(),
              "test.script:1: drag-widget _volumeSlider 0 0.5 1 0.5 0.1: the widget is hidden");
    EXPECT_NEAR(slider.Value(), 0.25f, 0.01f);
}

TEST_F(ScriptRunnerTest, HoldsKeepThePointerDownForTheirTime) {
    Play("hold 500 500 0.5\n");
    const auto downs = Of("down");
    const auto ups = Of("up");
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    // 0.5 seconds at 60 frames a second are 30 frames between press and release.
    EXPECT_EQ(ups[0].frame - downs[0].frame, 30);
    EXPECT_TRUE(Of("move").empty());
}

TEST_F(ScriptRunnerTest, WheelAndBackKeyTakeAFrameEach) {
    Play("wheel -2 540 900\nwheel 1\nkey back\nkey back\n");
    const auto wheels = Of("wheel");
    // Two wheel commands sharing a frame would merge into one delta of -2 + 1 = -1 and leave one
    // event, so the count of two proves that each had its own frame.
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_FLOAT_EQ(wheels[0].position.y, -2.0f);
    EXPECT_FLOAT_EQ(wheels[1].position.y, 1.0f);
    EXPECT_EQ(Of("back").size(), 2u);
    // The second wheel command gives no position and leaves the pointer where the first one put
    // it: 540 / 2 = 270 and 900 / 2 = 450.
    EXPECT_EQ(t.input.MousePosition(), (Vec2{270, 450}));
}

TEST_F(ScriptRunnerTest, TypedTextAndEditingKeysReachTheFocusedField) {
    auto& field =
        t.Add<UiTextInput>("_nameField", nullptr, Sprite{}, UiLayout::At(UiAnchor::Center, {}, {600, 120}));
    std::vector<std::string> submitted;
    field.OnSubmit += [&](const std::string& text) { submitted.push_back(text); };
    Play("tap-widget _nameField\ntype Lily  Pad # the comment is not typed\nkey backspace\nkey enter\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    // The blank before the comment is cut off with it: otherwise backspace would have removed that
    // blank and left the whole "Pad". The double space inside the text is typed as written.
    EXPECT_EQ(submitted, std::vector<std::string>{"Lily  Pa"});
    EXPECT_TRUE(Of("back").empty()) << "editing keys are not the back key";
}

TEST_F(ScriptRunnerTest, ScreenshotsGoToTheHandlerAndAFailedOneStopsTheScript) {
    std::vector<std::string> shots;
    // The handler returns whether the picture was written. Its false for the second path ends the
    // script, so it is never asked for the third.
    runner.SetScreenshotHandler([&](const std::string& path) {
        shots.push_back(path);
        return path != "/nowhere/b.png";
    });
    Play("screenshot a.png\nscreenshot /nowhere/b.png\nscreenshot c.png\n");
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "/nowhere/b.png"}));
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_FAILED);
    EXPECT_EQ(runner.Message(),
              "test.script:2: screenshot /nowhere/b.png: the screenshot could not be written");

    // Nothing to draw with: the picture is not silently left out.
    ScriptRunner headless;
    ASSERT_FALSE(headless.LoadText("wait 0\nscreenshot a.png\n").has_value());
    // Known from the loaded commands before a single step has run.
    EXPECT_TRUE(headless.TakesScreenshots());
    // Needs no more than a few steps, as the wait has no length; the bound only stops the loop
    // should the script never finish. No name was passed on loading, so the message uses the
    // default "script".
    for (int i = 0; i < 4 && !headless.Finished(); ++i) {
        headless.Step(t.scene, 0.016f);
    }
    EXPECT_EQ(headless.ExitCode(), ScriptRunner::EXIT_FAILED);
    EXPECT_EQ(headless.Message(), "script:2: screenshot a.png: Cannot take a screenshot without drawing");

    ScriptRunner noPictures;
    ASSERT_FALSE(noPictures.LoadText("wait 1\ntap 10 10\n").has_value());
    EXPECT_FALSE(noPictures.TakesScreenshots());
}

/// Shows the shop after a delay of its own, as the game shows a bubble once frogs have paid.
class DelayedShow : public Component {
public:
    // Shown again whenever it is found hidden once the delay is over, as the remaining time just
    // goes on falling below zero.
    UiPanel* panel = nullptr;
    float after = 0.0f;

protected:
    void OnUpdate(float dt) override {
        after -= dt;
        if (after <= 0.0f && panel && !panel->IsVisible()) {
            panel->SetVisible(true);
        }
    }
};

TEST_F(ScriptRunnerTest, WaitForLetsTimePassUntilAWidgetOrObjectShowsAndFailsWhenTimeRunsOut) {
    auto& delayed = t.scene.CreateObject("Delay").AddComponent<DelayedShow>();
    delayed.panel = shop;
    // 1.5 seconds are 90 frames, so the script should end shortly after; waiting out its full 5
    // seconds would take 300.
    delayed.after = 1.5f;
    const int frames = Play("wait-for _shopPanel visible 5\nexpect-widget _shopPanel visible\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    EXPECT_GE(frames, 89);
    EXPECT_LE(frames, 95);  // it went on as soon as the panel showed, not at the end of its time

    // Scene objects count as well, by being active; one that is not there yet is hidden.
    Play("wait-for Bubble visible 0.5\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_FAILED);
    EXPECT_EQ(runner.Message(), "test.script:1: wait-for Bubble visible 0.5: still hidden after 0.5 seconds");
    // The same script that just ran out of time now succeeds, because an active object of that
    // name exists.
    SceneObject& bubble = t.scene.CreateObject("Bubble");
    Play("wait-for Bubble visible 0.5\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    bubble.SetActive(false);
    // Zero seconds still allow one look: the bubble is hidden already, so the line passes. The
    // second line then waits in vain for a button that stays visible.
    Play("wait-for Bubble hidden 0\nwait-for _openShopButton hidden 1\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_FAILED);
    EXPECT_EQ(runner.Message(),
              "test.script:2: wait-for _openShopButton hidden 1: still visible after 1 second");
}

TEST_F(ScriptRunnerTest, TapUntilTapsAgainUntilTheWidgetShows) {
    // The first tap is taken by something else (as a building's first tap collects its
    // income); the second opens the shop.
    int taps = 0;
    // The script's point is the button's middle in reference pixels: 40 + 100 = 140 from the left,
    // and 1920 - 40 - 100 = 1780 from the top.
    auto& open = t.Add<UiButton>("_doorButton", nullptr, Sprite{},
                                 UiLayout::At(UiAnchor::BottomLeft, {40, -40}, {200, 200}));
    open.OnClick += [&] {
        if (++taps == 2) {
            shop->SetVisible(true);
        }
    };
    Play(
        "tap-until 140 1780 _shopPanel 5\nexpect-widget _shopPanel visible\ntap-until 140 1780 _shopPanel "
        "5\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    EXPECT_EQ(taps, 3);  // two for the first line, one for the last (it always taps once)

    shop->SetVisible(false);
    // Counting on from 10 never meets the 2 that opens the shop, so the command has to run out of
    // time.
    taps = 10;
    Play("tap-until 140 1780 _shopPanel 1.2\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_FAILED);
    EXPECT_EQ(runner.Message(),
              "test.script:1: tap-until 140 1780 _shopPanel 1.2: still hidden after 1.2 seconds");
    // Within 1.2 seconds the taps come at 0, 0.5 and 1 second, which takes the count from 10 to
    // 13.
    EXPECT_EQ(taps, 13);  // one at the start and one every half second
}

TEST_F(ScriptRunnerTest, ExpectLayoutNamesTheWindowSizeAndEveryProblem) {
    shop->SetVisible(true);
    // A second button over the close button, and a title too long for its box.
    t.Add<UiButton>("_helpButton", &shop->Object(), Sprite{},
                    UiLayout::At(UiAnchor::TopRight, {-60, 40}, {120, 120}));
    t.Add<UiText>("_shopTitle", &shop->Object(), "A title far too long for the little box it has", 60.0f,
                  UiLayout::At(UiAnchor::Top, {0, 200}, {300, 80}));
    // The buttons are 120 wide and high but only 40 and 20 apart, so they share an area of 80 by
    // 100. With the long title that makes the two problems the message counts.
    Play("expect-layout _shopPanel\nquit\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_FAILED);
    const std::string& message = runner.Message();
    // Only parts of the message are compared, as the rest describes the problems in more detail
    // than this test wants to fix.
    EXPECT_NE(
        message.find("test.script:1: expect-layout _shopPanel: at 540x960, 2 layout problems in _shopPanel:"),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("_shopPanel/_closeShopButton and _shopPanel/_helpButton overlap"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("_shopPanel/_shopTitle: the text \"A title far too long"), std::string::npos)
        << message;

    Play("expect-layout _openShopButton\nexpect-layout _nothing\n");
    EXPECT_EQ(runner.Message(), "test.script:2: expect-layout _nothing: no widget of that name");
}

TEST_F(ScriptRunnerTest, ExpectLayoutWaitsForAnOpeningAnimationToEnd) {
    shop->SetVisible(true);
    // Grows by the frame time from 0.5 and stops at 1, so it needs half a second, or about 30
    // frames, and the scale no longer changes afterwards.
    struct Opening : Component {
        float scale = 0.5f;
        void OnUpdate(float dt) override {
            scale = std::min(1.0f, scale + dt);
            Object().SetLocalScale({scale, scale, 1.0f});
        }
    };
    shop->Object().AddComponent<Opening>();
    shop->Object().SetLocalScale({0.5f, 0.5f, 1.0f});
    // Half-open, the close button would lie inside the board anyway; the check runs once at rest.
    const int frames = Play("expect-layout _shopPanel\nquit\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    // A check made at once would end the script within a few frames, so the count proves that it
    // waited for the scale to settle.
    EXPECT_GE(frames, 29);
}

TEST_F(ScriptRunnerTest, RaiseAsksTheGameForItsPromptByName) {
    // Without a handler the command is a failure and not silently skipped.
    Play("raise connection-problem\n");
    EXPECT_EQ(runner.Message(),
              "test.script:1: raise connection-problem: this game raises no prompts for scripts");
    std::vector<std::string> raised;
    // An empty result means the prompt was raised; a text is the reason it was not, and it ends up
    // after the command in the message.
    runner.SetRaiseHandler([&](const std::string& name) -> std::optional<std::string> {
        if (name != "connection-problem") {
            return "no such prompt";
        }
        raised.push_back(name);
        return std::nullopt;
    });
    Play("raise connection-problem\nraise nothing\n");
    EXPECT_EQ(raised, std::vector<std::string>{"connection-problem"});
    EXPECT_EQ(runner.Message(), "test.script:2: raise nothing: no such prompt");
}

TEST_F(ScriptRunnerTest, TapObjectTapsWhereTheObjectIsSeen) {
    auto& camera = t.scene.CreateObject("Camera").AddComponent<Camera2D>(5.0f);
    // The same size as the interface's screen, so that the point the camera computes and the
    // recorded touch are in the same pixels.
    camera.SetPixelViewport({0, 0, 540, 960});
    t.scene.CreateObject("Hidden").SetActive(false);
    auto& site = t.scene.CreateObject("Site");
    site.SetLocalPosition({2.0f, -3.0f, 0.0f});
    Play("tap-object Site\nquit\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    const auto downs = Of("down");
    ASSERT_EQ(downs.size(), 1u);
    // Taken from the camera itself rather than written out, so the test follows the camera's
    // projection whatever it is.
    const Vec2 expected = camera.WorldToScreen({2.0f, -3.0f});
    EXPECT_FLOAT_EQ(downs[0].position.x, expected.x);
    EXPECT_FLOAT_EQ(downs[0].position.y, expected.y);

    Play("tap-object Hidden\n");
    // An inactive object is reported just like a missing one.
    EXPECT_EQ(runner.Message(), "test.script:1: tap-object Hidden: no active object of that name");
}

TEST_F(ScriptRunnerTest, TapObjectUntilTapsTheObjectAgainUntilTheWidgetShows) {
    auto& camera = t.scene.CreateObject("Camera").AddComponent<Camera2D>(5.0f);
    camera.SetPixelViewport({0, 0, 540, 960});
    auto& site = t.scene.CreateObject("Site");
    site.SetLocalPosition({2.0f, -3.0f, 0.0f});
    // Shown by the frames after the second press, as a building's panel after its income.
    ASSERT_FALSE(runner.LoadText("tap-object-until Site _shopPanel 5\nquit\n", "test.script").has_value());
    // The same frame as in Play, written out because the panel has to be shown between frames,
    // depending on how many presses the scene has seen so far.
    for (int frame = 0; frame < 2000 && !runner.Finished(); ++frame) {
        t.input.BeginFrame();
        runner.Step(t.scene, EngineTest::UiTestScene::DT);
        t.ui.ProcessInput(t.input);
        t.scene.Step(EngineTest::UiTestScene::DT);
        // Reached at the end of the frame with the second press, so the runner finds the panel
        // open on its next step and a third tap must not follow.
        if (Of("down").size() == 2) {
            shop->SetVisible(true);
        }
    }
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    const auto downs = Of("down");
    ASSERT_EQ(downs.size(), 2u);
    const Vec2 expected = camera.WorldToScreen({2.0f, -3.0f});
    for (const auto& down : downs) {
        EXPECT_FLOAT_EQ(down.position.x, expected.x);
        EXPECT_FLOAT_EQ(down.position.y, expected.y);
    }

    shop->SetVisible(false);
    // A missing object fails with its own message, unlike the object below, which is there to be
    // tapped while the panel never shows.
    Play("tap-object-until Nowhere _shopPanel 1\n");
    EXPECT_EQ(runner.Message(),
              "test.script:1: tap-object-until Nowhere _shopPanel 1: no active object of that name");
    Play("tap-object-until Site _shopPanel 1\n");
    EXPECT_EQ(runner.Message(),
              "test.script:1: tap-object-until Site _shopPanel 1: still hidden after 1 second");
}

TEST_F(ScriptRunnerTest, HoldWidgetKeepsThePointerOnTheWidget) {
    Play("hold-widget _openShopButton 0.5\nquit\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();
    // The panel is opened by the button's click handler, so both the press and the release must
    // have reached the button.
    EXPECT_TRUE(shop->IsVisible()) << "the hold ends in a release over the button";
    Play("hold-widget _nothing 0.5\n");
    EXPECT_EQ(runner.Message(), "test.script:1: hold-widget _nothing 0.5: no widget of that name");
}

TEST_F(ScriptRunnerTest, ExpectTranslatedFindsVisibleTextsThatSkipTheCatalogue) {
    auto& title = t.Add<UiText>("_shopTitle", &shop->Object(), Tr("Shop"));
    auto& count = t.Add<UiText>("_shopCount", &shop->Object(), Tr("x") + "3");
    auto& brand = t.Add<UiText>("_brandName", &shop->Object(), "Lily Pad Lemonade");
    // Never shown, so its untranslated text must not be reported in any of the runs below.
    t.Add<UiText>("_hiddenNote", nullptr, "Not Enough Pebbles").SetVisible(false);
    const std::string script = "tap-widget _openShopButton\nexpect-translated _brandName\n";

    Play(script);
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK)
        << "English is no mistake without the pseudo-translation";

    // The texts were looked up before this point and keep their plain words, so title and count
    // are set again to carry the marks. The brand name stays plain and passes because the script
    // names it as an exception.
    Translation::Scope pseudo(Translation::Pseudo());
    title.SetText(Tr("Shop"));
    count.SetText(Tr("x") + "3");
    shop->SetVisible(false);
    Play(script);
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_OK) << runner.Message();

    shop->SetVisible(false);
    brand.SetText("Pebbles");
    title.SetText("Shop");  // set without the lookup
    // No exceptions this time: title and brand are both reported, while the count passes, as its
    // letter is marked and the 3 beside it needs no mark.
    Play("tap-widget _openShopButton\nexpect-translated\n");
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_FAILED);
    EXPECT_EQ(runner.Message(),
              "test.script:2: expect-translated: 2 shown text(s) skip the catalogue: _shopTitle \"Shop\", "
              "_brandName \"Pebbles\"");
}

TEST(PseudoTranslationMarks, TellTranslatedTextsFromPlainOnes) {
    struct Case {
        const char* shown;
        bool marked;
    };
    // Every letter has to stand inside brackets; digits, punctuation and an empty text need none.
    // Accents alone do not count. In "[a]b]c" the first bracket closes before the b, leaving it
    // outside, whereas in "[[a]b]" the outer pair still holds it.
    const Case cases[] = {
        {"[Šĥóp]", true},           {"", true},       {"1500", true},        {"[x]3", true},
        {"[Ďáý ]3 : 05[ ĥ]", true}, {"Shop", false},  {"[Šĥóp] now", false}, {"Fíñ", false},
        {"[a]b]c", false},          {"[[a]b]", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PseudoTranslation::IsMarked(c.shown), c.marked) << c.shown;
    }
    // What Apply produces must be recognised by IsMarked, also with placeholders, line breaks and
    // format codes in the text.
    for (const char* english : {"Finish now", "Remove {0}?", "Lily Cafe\n(Under Construction)", "%d left"}) {
        EXPECT_TRUE(PseudoTranslation::IsMarked(PseudoTranslation::Apply(english))) << english;
    }
}

TEST(ScriptRunnerLoadTest, BadLinesAreReportedWithTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\ntapp 1 2\n", "s:2: unknown command 'tapp'"},
        {"tap 1\n", "s:1: expected 'tap X Y'"},
        {"tap one 2\n", "s:1: 'one' is not a number (tap X Y)"},
        {"wait nan\n", "s:1: 'nan' is not a number (wait SECONDS)"},
        {"wait -1\n", "s:1: a duration cannot be negative"},
        {"key home\n", "s:1: expected 'key back|enter|backspace'"},
        {"type   \n", "s:1: expected 'type TEXT'"},
        {"expect-widget _shopPanel shown\n", "s:1: expected 'expect-widget NAME visible|hidden'"},
        {"drag 1 2 3 4\n", "s:1: expected 'drag X1 Y1 X2 Y2 SECONDS'"},
        {"drag-widget 0 0.5 1 0.5 1\n", "s:1: expected 'drag-widget NAME FX1 FY1 FX2 FY2 SECONDS'"},
        {"drag-widget _s one 0.5 1 0.5 1\n",
         "s:1: 'one' is not a number (drag-widget NAME FX1 FY1 FX2 FY2 SECONDS)"},
        {"drag-widget _s 0 0.5 1 0.5 -1\n", "s:1: a duration cannot be negative"},
        {"wheel 1 2\n", "s:1: expected 'wheel DY [X Y]'"},
        {"screenshot\n", "s:1: expected 'screenshot FILE'"},
        {"expect-text\n", "s:1: expected 'expect-text NAME TEXT'"},
        {"wait 50%\n", "s:1: '50%' is not a position; only positions take % (wait SECONDS)"},
        {"drag 0% 0% 100% 100% 10%\n",
         "s:1: '10%' is not a position; only positions take % (drag X1 Y1 X2 Y2 SECONDS)"},
        {"wheel 5% 1 2\n", "s:1: '5%' is not a position; only positions take % (wheel DY [X Y])"},
        {"tap-until 1 2 _shopPanel 50%\n",
         "s:1: '50%' is not a position; only positions take % (tap-until X Y NAME SECONDS)"},
        {"tap %\n", "s:1: expected 'tap X Y'"},
        {"tap % 2\n", "s:1: '%' is not a number (tap X Y)"},
        {"tap 1%% 2\n", "s:1: '1%%' is not a number (tap X Y)"},
        {"wait-for _shopPanel visible\n", "s:1: expected 'wait-for NAME visible|hidden SECONDS'"},
        {"wait-for _shopPanel open 1\n", "s:1: expected 'wait-for NAME visible|hidden SECONDS'"},
        {"wait-for _shopPanel hidden -1\n", "s:1: a duration cannot be negative"},
        {"tap-until 1 2 _shopPanel\n", "s:1: expected 'tap-until X Y NAME SECONDS'"},
        {"tap-until 1 x _shopPanel 3\n", "s:1: 'x' is not a number (tap-until X Y NAME SECONDS)"},
        {"expect-layout\n", "s:1: expected 'expect-layout NAME'"},
        {"tap-object\n", "s:1: expected 'tap-object NAME'"},
        {"raise a b\n", "s:1: expected 'raise NAME'"},
        {"hold-widget _openShopButton\n", "s:1: expected 'hold-widget NAME SECONDS'"},
    };
    for (const Case& c : cases) {
        ScriptRunner runner;
        const auto error = runner.LoadText(c.script, "s");
        ASSERT_TRUE(error.has_value()) << c.script;
        // The whole text is compared, including the usage in brackets, so changing a command's
        // usage means changing its cases here.
        EXPECT_EQ(*error, c.error);
    }
}

TEST(ScriptRunnerLoadTest, ReadsFilesCommentsAndWindowsLineEnds) {
    const auto path = std::filesystem::temp_directory_path() / "mirewick-script-test.script";
    {
        // Binary mode writes the \r\n as given; in text mode Windows would turn each \n into
        // another \r\n. The inner block closes the file, so everything is written before it is
        // loaded.
        std::ofstream out(path, std::ios::binary);
        out << "# a comment\r\n\r\nwait 0.5 # half a second\r\ntap-widget _openShopButton\r\nquit";
    }
    ScriptRunner runner;
    const auto error = runner.Load(path.string());
    ASSERT_FALSE(error.has_value()) << *error;
    ASSERT_EQ(runner.Commands().size(), 3u);
    EXPECT_EQ(runner.Commands()[0].line, 3);
    // The comment, the blank before it and the carriage return are all gone from the kept text.
    EXPECT_EQ(runner.Commands()[0].text, "wait 0.5");
    EXPECT_EQ(runner.Commands()[1].name, "_openShopButton");
    EXPECT_EQ(runner.Commands()[2].line, 5);
    std::filesystem::remove(path);

    // A file that cannot be read is returned as an error like a bad line, but without a line
    // number.
    const auto missing = runner.Load("/nonexistent/dir/x.script");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(*missing, "Cannot read the input script /nonexistent/dir/x.script");
}

TEST(ScriptRunnerNoInputTest, ASceneWithoutInputFailsClearly) {
    Scene scene;
    ScriptRunner runner;
    // Loading succeeds, as the script itself is valid; the missing input is noticed only when the
    // tap is about to run.
    ASSERT_FALSE(runner.LoadText("tap 1 1\n").has_value());
    LogCapture log;
    runner.Step(scene, 0.016f);
    // The first step already ends the script, so a missing input does not leave it waiting.
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.ExitCode(), ScriptRunner::EXIT_FAILED);
    EXPECT_NE(runner.Message().find("no input"), std::string::npos);
}
