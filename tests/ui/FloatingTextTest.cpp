#include <gtest/gtest.h>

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
    void MoveCamera(Vec2) override {}
    void ZoomCamera(float) override {}

private:
    Engine::Camera2D& _camera;
};

class FloatingTextPoolTest : public ::testing::Test {
protected:
    EngineTest::UiTestScene t;
    Engine::Camera2D* camera = nullptr;
    std::unique_ptr<FakeCamera> controller;
    FloatingTextPool* worldPool = nullptr;
    FloatingTextPool* screenPool = nullptr;

    void SetUp() override {
        StaticEventsManager::Initialize();
        camera = &t.scene.CreateObject("Camera").AddComponent<Engine::Camera2D>();
        controller = std::make_unique<FakeCamera>(*camera);
        StaticInterface::WorldCameraController = controller.get();
        auto& canvas = t.Add<Engine::UiWidget>("Canvas", nullptr, Engine::UiLayout::Stretch());
        canvas.SetBlocksPointer(false);
        worldPool = &canvas.Object().CreateChild("WorldTexts").AddComponent<FloatingTextPool>();
        screenPool = &canvas.Object().CreateChild("ScreenTexts").AddComponent<FloatingTextPool>();
        screenPool->_positionState = PositionState::Screen;
        StaticEventsManager::OnGameReady.Invoke();
    }
    void TearDown() override { StaticInterface::WorldCameraController = nullptr; }

    static int Active(const FloatingTextPool& pool) {
        int n = 0;
        for (const FloatingTextObj* label : pool.floatingTextPool) {
            n += label->IsActive() ? 1 : 0;
        }
        return n;
    }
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
    for (int i = 0; i < 11; ++i) {
        Show("+" + std::to_string(i), {10, 10}, PositionState::Screen);
    }
    EXPECT_EQ(screenPool->floatingTextPool.size(), 11u);
    EXPECT_EQ(Active(*screenPool), 11);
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
    for (int i = 0; i < 60; ++i) {
        t.Frame();
    }
    EXPECT_NEAR(label->Position().y, startY - 20.0f, 0.1f);
    EXPECT_TRUE(label->IsActive());
    for (int i = 0; i < 62; ++i) {
        t.Frame();
    }
    EXPECT_FALSE(label->IsActive());
    EXPECT_FALSE(label->Object().IsActiveSelf());

    Show("+1", {270, 480}, PositionState::Screen, TextState::Normal);
    EXPECT_EQ(label->_txt->GetColor(), label->normalColor);
}

TEST_F(FloatingTextPoolTest, AWorldTextWithoutACameraIsDroppedWithAnError) {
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
        for (int i = 0; i < 150; ++i) {
            t.Frame();
        }
    }
}
