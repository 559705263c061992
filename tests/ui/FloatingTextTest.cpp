/*
 * Drives two floating text pools through the static events and checks where their labels appear,
 * how long they last and how they make room for each other. The fixture registers a fake world
 * camera, puts a world pool and a screen pool on one canvas and raises game-ready, which fills
 * both. Each test then raises a text through the shared event, steps frames by hand and reads the
 * pools' labels. Positions go in as world units or screen pixels and are checked in reference
 * pixels, two to a screen pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Camera2D.h"
#include "engine/Log.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "ui/FloatingTextPool.h"
#include "world/ICameraController.h"

using namespace Mirewick;
using Engine::Vec2;
using PositionState = FloatingTextObj::Position_State;
using TextState = FloatingTextObj::Text_State;

namespace {

/// A world camera at the origin, 540 × 960 pixels for 10 units of height.
class FakeCamera : public ICameraController {
public:
    explicit FakeCamera(Engine::Camera2D& camera) : _camera(camera) {}
    Engine::Camera2D* WorldCamera() override { return &_camera; }
    Engine::Vec3 CameraPosition() override { return {}; }
    float CurrentCameraZoom() override { return _camera.OrthographicSize(); }
    // Moving and zooming do nothing, so the view depends on the wrapped Camera2D alone and stays
    // put during a test.
    void MoveCamera(Vec2) override {}
    void ZoomCamera(float) override {}

private:
    Engine::Camera2D& _camera;
};

class FloatingTextPoolTest : public ::testing::Test {
protected:
    EngineTest::UiTestScene t;
    Engine::Camera2D* camera = nullptr;
    // Declared after the scene, so it is destroyed first: the controller refers to a camera that
    // the scene owns.
    std::unique_ptr<FakeCamera> controller;
    FloatingTextPool* worldPool = nullptr;
    FloatingTextPool* screenPool = nullptr;

    // The order matters: the events are initialized before anything uses them, and the camera
    // controller is registered before the pools exist. Game-ready comes last because it fills the
    // pools.
    void SetUp() override {
        StaticEventsManager::Initialize();
        camera = &t.scene.CreateObject("Camera").AddComponent<Engine::Camera2D>();
        controller = std::make_unique<FakeCamera>(*camera);
        StaticInterface::WorldCameraController = controller.get();
        auto& canvas = t.Add<Engine::UiWidget>("Canvas", nullptr, Engine::UiLayout::Stretch());
        canvas.SetBlocksPointer(false);
        worldPool = &canvas.Object().CreateChild("WorldTexts").AddComponent<FloatingTextPool>();
        screenPool = &canvas.Object().CreateChild("ScreenTexts").AddComponent<FloatingTextPool>();
        // This field decides which requests a pool answers. The world pool keeps its default,
        // which the tests rely on being World.
        screenPool->_positionState = PositionState::Screen;
        StaticEventsManager::OnGameReady.Invoke();
    }
    // The static pointer outlives the fixture, so it is cleared before the controller it points to
    // is destroyed.
    void TearDown() override { StaticInterface::WorldCameraController = nullptr; }

    static int Active(const FloatingTextPool& pool) {
        int n = 0;
        for (const FloatingTextObj* label : pool.floatingTextPool) {
            n += label->IsActive() ? 1 : 0;
        }
        return n;
    }
    // Raises the event both pools hear; the position kind picks the one that shows the text.
    void Show(const std::string& text, Vec2 pos, PositionState where, TextState state = TextState::Normal) {
        StaticEventsManager::ShowingFloatingText.Invoke(text, pos, where, state);
    }
};

}  // namespace

TEST_F(FloatingTextPoolTest, GameReadyFillsEachPoolWithTenHiddenLabels) {
    EXPECT_EQ(worldPool->floatingTextPool.size(), 10u);
    EXPECT_EQ(screenPool->floatingTextPool.size(), 10u);
    EXPECT_EQ(Active(*worldPool), 0);
    EXPECT_FALSE(worldPool->floatingTextPool[0]->Object().IsActiveSelf());
    StaticEventsManager::OnGameReady.Invoke();  // a second game-ready does not refill
    EXPECT_EQ(worldPool->floatingTextPool.size(), 10u);
}

TEST_F(FloatingTextPoolTest, TheEleventhTextGrowsThePoolByOneForGood) {
    // All eleven texts share one spot and none has expired, so the ten prepared labels are used up
    // and one more has to be made.
    for (int i = 0; i < 11; ++i) {
        Show("+" + std::to_string(i), {10, 10}, PositionState::Screen);
    }
    EXPECT_EQ(screenPool->floatingTextPool.size(), 11u);
    EXPECT_EQ(Active(*screenPool), 11);
    // A label lives about 120 frames, so 150 are enough for all of them to free themselves.
    for (int i = 0; i < 150; ++i) {
        t.Frame();
    }
    EXPECT_EQ(Active(*screenPool), 0);
    EXPECT_EQ(screenPool->floatingTextPool.size(), 11u);
    Show("again", {10, 10}, PositionState::Screen);
    EXPECT_EQ(screenPool->floatingTextPool.size(), 11u);
}

TEST_F(FloatingTextPoolTest, EachRequestReachesOnlyThePoolOfItsPositionKind) {
    Show("+120", {0, 0}, PositionState::World);
    EXPECT_EQ(Active(*worldPool), 1);
    EXPECT_EQ(Active(*screenPool), 0);
    Show("Not Enough Pebbles", {270, 480}, PositionState::Screen, TextState::Invalid);
    EXPECT_EQ(Active(*worldPool), 1);
    EXPECT_EQ(Active(*screenPool), 1);
}

TEST_F(FloatingTextPoolTest, WorldPositionsGoThroughTheCamera) {
    Show("+5", {1, 1}, PositionState::World);
    const FloatingTextObj* label = worldPool->floatingTextPool[0];
    // One unit is 96 pixels; the screen is half the reference size.
    const Vec2 screen = camera->WorldToScreen({1, 1});
    // One unit right of the centre is 270 + 96 = 366 screen pixels, which is 732 in reference
    // pixels.
    EXPECT_NEAR(label->Position().x, screen.x * 2.0f, 0.01f);
    EXPECT_NEAR(label->Position().y, screen.y * 2.0f, 0.01f);
}

TEST_F(FloatingTextPoolTest, ALabelRisesFortyPixelsInAboutTwoSecondsThenFreesItself) {
    Show("Max Amount", {270, 480}, PositionState::Screen, TextState::Invalid);
    FloatingTextObj* label = screenPool->floatingTextPool[0];
    ASSERT_NE(label->_txt, nullptr);
    EXPECT_EQ(label->_txt->Text(), "Max Amount");
    EXPECT_EQ(label->_txt->GetColor(), label->invalidColor);
    const float startY = label->Position().y;
    EXPECT_FLOAT_EQ(startY, 960.0f);
    // Sixty frames are half the life, so half of the 40 pixel rise is done: y goes from 960 to
    // 940, as y grows downwards.
    for (int i = 0; i < 60; ++i) {
        t.Frame();
    }
    EXPECT_NEAR(label->Position().y, startY - 20.0f, 0.1f);
    EXPECT_TRUE(label->IsActive());
    // Two frames more than the second half, as slack around the exact end of the life.
    for (int i = 0; i < 62; ++i) {
        t.Frame();
    }
    EXPECT_FALSE(label->IsActive());
    EXPECT_FALSE(label->Object().IsActiveSelf());

    // The freed label is taken again, so its colour must be set on each use or the invalid colour
    // would remain.
    Show("+1", {270, 480}, PositionState::Screen, TextState::Normal);
    EXPECT_EQ(label->_txt->GetColor(), label->normalColor);
}

TEST_F(FloatingTextPoolTest, AWorldTextWithoutACameraIsDroppedWithAnError) {
    // The controller stays registered, so this also shows that the pool does not look the camera
    // up again when a text is raised.
    worldPool->_cam = nullptr;
    Engine::LogCapture log;
    Show("+5", {1, 1}, PositionState::World);
    EXPECT_EQ(Active(*worldPool), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "without a world camera"));
}

TEST_F(FloatingTextPoolTest, ATextRaisedAtTheScreensEdgeIsMovedInToReadWhole) {
    struct Case {
        Vec2 screen;
        const char* where;
    };
    for (const Case& c : {Case{{535, 480}, "right"}, Case{{2, 480}, "left"}, Case{{270, 2}, "top"},
                          Case{{270, 958}, "bottom"}}) {
        Show("Not Enough Pebbles", c.screen, PositionState::Screen, TextState::Invalid);
        // The label's rectangle is read below, so the layout has to run first to take in the new
        // text and position.
        t.ui.Layout();
        const FloatingTextObj* label = nullptr;
        for (const FloatingTextObj* candidate : screenPool->floatingTextPool) {
            if (candidate->IsActive()) {
                label = candidate;
            }
        }
        ASSERT_NE(label, nullptr);
        const Engine::Rect band = Engine::UiWidget::Of(label->Object())->ReferenceRect();
        EXPECT_GE(band.x, 0.0f) << c.where;
        EXPECT_GE(band.y, 0.0f) << c.where;
        EXPECT_LE(band.x + band.w, 1080.0f) << c.where;
        EXPECT_LE(band.y + band.h, 1920.0f) << c.where;
        // Lets the label expire, so that the next case finds just its own text active.
        for (int i = 0; i < 150; ++i) {
            t.Frame();
        }
    }
}

namespace {

// Edges that only touch do not count: with a spanning x 0 to 10 and b starting at x 10, the test
// 10 < 10 fails. A label lying flush under a button is therefore clear of it.
bool Meets(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The labels come in pool order, not in the order they were raised. The pointers are a snapshot,
// so call it again after raising a text.
std::vector<const FloatingTextObj*> Showing(const FloatingTextPool& pool) {
    std::vector<const FloatingTextObj*> out;
    for (const FloatingTextObj* label : pool.floatingTextPool) {
        if (label->IsActive()) {
            out.push_back(label);
        }
    }
    return out;
}

}  // namespace

TEST_F(FloatingTextPoolTest, OverTheTownANewerTextTakesThePlaceOfOneItWouldRunInto) {
    worldPool->ReplaceOverlapping(true);
    // A pond drawn tile by tile, one unit (96 pixels) apart: each price supersedes the last.
    const char* prices[] = {"-50p", "-150p", "-300p", "-500p"};
    // The starting points are 192 reference pixels apart (540, 732, 924, 1116), and the frame
    // between them lets each label begin its rise before the next one arrives.
    for (int i = 0; i < 4; ++i) {
        Show(prices[i], {float(i), 0.0f}, PositionState::World);
        t.Frame();
    }
    const auto showing = Showing(*worldPool);
    ASSERT_EQ(showing.size(), 1u);
    EXPECT_EQ(showing[0]->_txt->Text(), "-500p");
    // Texts far apart both stay.
    Show("+100", {-2.0f, 3.0f}, PositionState::World);
    EXPECT_EQ(Showing(*worldPool).size(), 2u);
    for (const FloatingTextObj* a : Showing(*worldPool)) {
        for (const FloatingTextObj* b : Showing(*worldPool)) {
            // A label always meets itself, so that pair is let through.
            EXPECT_TRUE(a == b || !Meets(a->Area(), b->Area()));
        }
    }
}

TEST_F(FloatingTextPoolTest, ATextRaisedUnderAControlRisesBelowIt) {
    // A button with its caption near the top left, as the main interface has them.
    auto& controls = t.Add<Engine::UiWidget>("Controls", nullptr, Engine::UiLayout::Stretch());
    controls.SetBlocksPointer(false);
    auto& button = controls.Object().CreateChild("Button").AddComponent<Engine::UiWidget>(
        Engine::UiLayout::At(Engine::UiAnchor::TopLeft, {58, 200}, {130, 200}, {0, 0}));
    worldPool->KeepClearOf(&controls.Object());
    screenPool->KeepClearOf(&controls.Object());
    t.ui.Layout();
    // Read after the layout pass, which gives the button its rectangle.
    const Engine::Rect covered = button.ReferenceRect();
    // On the caption (screen pixels are half the reference ones), and just below it.
    Show("+100", {60, 190}, PositionState::Screen);
    const auto showing = Showing(*screenPool);
    ASSERT_EQ(showing.size(), 1u);
    const FloatingTextObj* label = showing[0];
    EXPECT_FALSE(Meets(label->Area(), covered));
    // The text has to be moved down, not merely aside. Its requested place is y 190 × 2 = 380 in
    // reference pixels.
    EXPECT_GE(label->Area().y, covered.y + covered.h);
    // All the way up its rise it stays clear.
    for (int i = 0; i < 100 && label->IsActive(); ++i) {
        t.Frame();
        t.ui.Layout();
        // Checking the start alone would not do: a label set flush under the button could still
        // rise into it.
        EXPECT_FALSE(Meets(Engine::UiWidget::Of(label->Object())->ReferenceRect(), covered));
    }
    // Hidden controls hide nothing.
    controls.Object().SetActive(false);
    // The first label may still be showing, since at most 100 frames have passed. The loop below
    // therefore looks for any label at y 380 instead of expecting a single one.
    Show("+100", {60, 190}, PositionState::Screen);
    bool atItsPlace = false;
    for (const FloatingTextObj* l : Showing(*screenPool)) {
        atItsPlace = atItsPlace || std::abs(l->Position().y - 380.0f) < 0.01f;
    }
    EXPECT_TRUE(atItsPlace);
}
