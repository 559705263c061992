#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseNames.h"
#include "app/GameApp.h"
#include "engine/Camera2D.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWidget.h"
#include "ui/InTownRunSupport.h"
#include "world/CameraStartView.h"

using Engine::Rect;
using Engine::Vec2;
using Mirewick::World::CameraStartView;

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 1e-3f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
           inner.y + inner.h <= outer.y + outer.h + e;
}

}  // namespace

TEST(CameraStartViewClearRect, LeavesOutEveryCoveredRectangle) {
    const Rect screen{0, 0, 540, 960};
    // A portrait interface: a bar along the top, a column of buttons on the left with a bar beside
    // it, a gear on the right and a row of buttons along the bottom (with a button inside it).
    const std::vector<Rect> controls{{10, 10, 520, 75},  {15, 100, 80, 200},   {100, 210, 190, 60},
                                     {465, 100, 60, 60}, {200, 815, 320, 120}, {220, 820, 60, 60}};
    const Rect clear = CameraStartView::LargestClearRect(screen, controls);
    EXPECT_TRUE(Inside(clear, screen));
    for (const Rect& c : controls) {
        EXPECT_FALSE(Overlap(clear, c));
    }
    // The band between the side buttons and the bottom row, the whole width.
    EXPECT_FLOAT_EQ(clear.x, 0.0f);
    EXPECT_FLOAT_EQ(clear.w, 540.0f);
    EXPECT_FLOAT_EQ(clear.y, 300.0f);
    EXPECT_FLOAT_EQ(clear.y + clear.h, 815.0f);
    // Nothing covered: the whole screen.
    const Rect all = CameraStartView::LargestClearRect(screen, {});
    EXPECT_FLOAT_EQ(all.w * all.h, 540.0f * 960.0f);
}

namespace {

struct FrameCase {
    std::string name;
    Rect built;
    Rect clear;
    float maxSize;
    /// Whether the view may stay where it was.
    bool staysPut;
    /// Whether the view must zoom out.
    bool zoomsOut;
};

[[maybe_unused]] void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraStartViewFrame : public ::testing::TestWithParam<FrameCase> {};

}  // namespace

// A 540 × 960 screen at size 7 (about 68.6 pixels a unit) looking at the origin.
TEST_P(CameraStartViewFrame, PutsWhatIsBuiltInsideTheClearPart) {
    const FrameCase& c = GetParam();
    const Rect viewport{0, 0, 540, 960};
    const CameraStartView::View from{{0, 0}, 7.0f};
    const CameraStartView::View view = CameraStartView::Frame(from, viewport, c.built, c.clear, c.maxSize);
    EXPECT_GE(view.orthographicSize, from.orthographicSize);
    EXPECT_LE(view.orthographicSize, c.maxSize + 1e-4f);
    EXPECT_EQ(view.orthographicSize > from.orthographicSize, c.zoomsOut);
    if (c.staysPut) {
        EXPECT_FLOAT_EQ(view.position.x, 0.0f);
        EXPECT_FLOAT_EQ(view.position.y, 0.0f);
    }
    // Where the built rectangle lands from the new view.
    Engine::Scene scene;
    auto& camera = scene.CreateObject("Camera").AddComponent<Engine::Camera2D>(view.orthographicSize);
    camera.SetPixelViewport(viewport);
    camera.Object().SetWorldPosition({view.position.x, view.position.y, -10});
    const Vec2 topLeft = camera.WorldToScreen({c.built.x, c.built.y + c.built.h});
    const Vec2 bottomRight = camera.WorldToScreen({c.built.x + c.built.w, c.built.y});
    const Rect onScreen{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    if (c.zoomsOut && view.orthographicSize >= c.maxSize - 1e-4f) {
        // Too large even at the widest: centred on the clear part.
        EXPECT_NEAR(onScreen.x + onScreen.w / 2, c.clear.x + c.clear.w / 2, 0.01f);
        EXPECT_NEAR(onScreen.y + onScreen.h / 2, c.clear.y + c.clear.h / 2, 0.01f);
    } else {
        EXPECT_TRUE(Inside(onScreen, c.clear))
            << onScreen.x << " " << onScreen.y << " " << onScreen.w << " " << onScreen.h;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraStartViewFrame,
    ::testing::Values(
        // Already inside: nothing moves.
        FrameCase{"AlreadyClear", {-1, -1, 2, 2}, {0, 300, 540, 515}, 10.5f, true, false},
        // Under the top-left controls (a cafe left of and above the centre): moved down and right.
        FrameCase{"UnderTheTopLeft", {-4.5f, 2, 2.5f, 3}, {0, 300, 540, 515}, 10.5f, false, false},
        // Below the clear part: moved up.
        FrameCase{"BelowTheBottomRow", {1, -6.5f, 2, 1.5f}, {0, 300, 540, 515}, 10.5f, false, false},
        // Taller than the clear part at size 7: zoomed out until it fits.
        FrameCase{"TallerThanTheClearPart", {-2, -4, 4, 9}, {0, 300, 540, 515}, 10.5f, false, true},
        // Too tall even at the widest allowed: zoomed out as far as allowed and centred.
        FrameCase{"TooTallEvenZoomedOut", {-2, -10, 4, 20}, {0, 300, 540, 515}, 10.5f, false, true}),
    CaseNames::ByPrintedForm());

namespace {

struct WindowCase {
    int width;
    int height;
};

[[maybe_unused]] void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class CameraStartViewInTown : public ::testing::TestWithParam<WindowCase> {};

}  // namespace

/// A town with a cafe where the shop puts the first building, started again: at every window
/// size the cafe's pictures are on screen and meet none of the main interface's controls, and a
/// tap on its middle reaches the town, not a button.
TEST_P(CameraStartViewInTown, FirstBuildingIsClearOfTheInterfaceAtStart) {
    const WindowCase& c = GetParam();
    Mirewick::InTownRunSupport::InTownRun run("camera_start_view_" + std::to_string(c.width) + "x" +
                                              std::to_string(c.height));
    run.settings.windowWidth = c.width;
    run.settings.windowHeight = c.height;
    {
        run.PlayScript("tests/world/town_with_cafe.script");
        Mirewick::GameApp app(run.settings);
        ASSERT_TRUE(app.Start());
        ASSERT_EQ(app.Run(), 0);
    }
    run.PlayScript("tests/world/town_with_cafe_again.script");
    Mirewick::GameApp app(run.settings);
    ASSERT_TRUE(app.Start());
    ASSERT_EQ(app.Run(), 0);
    ASSERT_TRUE(run.PictureTaken("town_with_cafe_again.png"));

    Engine::Scene& scene = app.GetScene();
    Engine::UiSystem* ui = scene.Service<Engine::UiSystem>();
    ASSERT_NE(ui, nullptr);
    ui->Layout();
    const Engine::SceneObject* cafe = scene.Find("Cafe");
    const Engine::SceneObject* interface = scene.Find("MainUI");
    const Engine::SceneObject* cameraObject = scene.Find("WorldCamera");
    ASSERT_NE(cafe, nullptr);
    ASSERT_NE(interface, nullptr);
    ASSERT_NE(cameraObject, nullptr);
    const Engine::Camera2D* camera = cameraObject->GetComponent<Engine::Camera2D>();
    ASSERT_NE(camera, nullptr);

    std::vector<Engine::UiWidget*> controls;
    interface->GetComponentsInChildren<Engine::UiWidget>(controls, false);
    const Engine::UiWidget* root = Engine::UiWidget::Of(*interface);
    std::vector<Engine::SpriteRenderer*> pictures;
    cafe->GetComponentsInChildren<Engine::SpriteRenderer>(pictures, false);
    ASSERT_FALSE(pictures.empty());
    const Rect screen{0, 0, float(c.width), float(c.height)};
    int looked = 0;
    for (const Engine::SpriteRenderer* picture : pictures) {
        if (!picture->WillDraw()) {
            continue;
        }
        const auto& placed = picture->WorldPlacement();
        const Vec2 topLeft =
            camera->WorldToScreen(placed.center + Vec2{-placed.halfExtents.x, placed.halfExtents.y});
        const Vec2 bottomRight =
            camera->WorldToScreen(placed.center + Vec2{placed.halfExtents.x, -placed.halfExtents.y});
        const Rect onScreen{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
        ++looked;
        EXPECT_TRUE(Inside(onScreen, screen)) << picture->Object().Name();
        for (const Engine::UiWidget* control : controls) {
            if (control != root && control->IsVisible()) {
                EXPECT_FALSE(Overlap(onScreen, control->ScreenRect()))
                    << picture->Object().Name() << " under " << control->Object().Name();
            }
        }
    }
    EXPECT_GT(looked, 0);
    const Vec2 middle = camera->WorldToScreen(cafe->WorldPosition().XY());
    EXPECT_EQ(ui->WidgetAt(middle), nullptr) << ui->WidgetAt(middle)->Object().Name();
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraStartViewInTown,
                         ::testing::Values(WindowCase{540, 960}, WindowCase{1080, 1920},
                                           WindowCase{1280, 720}),
                         CaseNames::ByPrintedForm());
