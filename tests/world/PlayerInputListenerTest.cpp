/*
 * Plays pointer and wheel events to a PlayerInputListener in a real scene with physics, camera and
 * camera controller, and checks what comes out: clicks on a map object, camera movement or zoom.
 * Each frame feeds its events to Input and then steps the scene, so results are read after the
 * step. The tests separate taps from drags, drags from pinches, and input meant for the town from
 * input held back by busy states, landscaping or the interface. The static event and busy managers
 * are shared by the tests and set up anew for each.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "engine/ui/UiSystem.h"

#include <functional>
#include <vector>

#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/StaticPlayerBusyState.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera2D.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "world/CameraController.h"
#include "world/IBaseGround.h"
#include "world/IMapObject.h"
#include "world/PlayerInputListener.h"

using namespace Engine;
using namespace Mirewick;
using namespace Mirewick::World;

namespace {

constexpr float DT = 1.0f / 60.0f;

class TappableObject : public IMapObject {
public:
    int clicks = 0;
    MapObjectId GetObjectId() override { return MapObjectId::Building; }
    std::vector<Vec2Int> GetGridsPosition() override { return {}; }
    void OnPlayerClick() override { ++clicks; }
    void SetPanelInfo(PanelObjectInfo*) override {}
    bool IsFasilityBuilding() override { return false; }
    void DeactiveSceneObject() override {}
};

/// A cell that only carries what the tap query reads.
class TestCell : public Component, public IBaseGround {
public:
    // The object isn't owned. Null makes an empty cell, which then also reports itself as
    // available.
    explicit TestCell(IMapObject* object) : _object(object) {}
    Vec2Int GetMatrixPosition() override { return {}; }
    Vec2 GetWorldPosition() override { return Object().WorldPosition().XY(); }
    IMapObject* GetMapObject() override { return _object; }
    bool IsAvailable() override { return _object == nullptr; }
    void SetAvailableState(bool) override {}
    void SetMapObject(IMapObject* obj) override { _object = obj; }

private:
    IMapObject* _object;
};

// Camera at the origin, size 5 on 540 × 960 (96 px per unit), town from -20 to 20, zoom 2..8.
// One building cell at world (0, 0) to (1, 1): screen x 270..366, y 384..480.
struct ListenerFixture : ::testing::Test {
    // Members are built in the order they are declared, so the scene has to come before the
    // references that are initialised from it.
    Scene scene;
    Input input;
    Physics2D& physics = scene.CreateObject("Physics").AddComponent<Physics2D>();
    SceneObject& cameraObject = scene.CreateObject("WorldCamera");
    Camera2D& camera = cameraObject.AddComponent<Camera2D>(5.0f);
    CameraController& controller =
        cameraObject.AddComponent<CameraController>(Vec2{-20, -20}, Vec2{20, 20}, 2.0f, 8.0f);
    PlayerInputListener& listener = scene.CreateObject("Input").AddComponent<PlayerInputListener>();
    TappableObject building;

    // 30 px right of and 30 px above the screen centre (270, 480), which at 96 px per unit is
    // world (0.3125, 0.3125), inside the building cell.
    static constexpr Vec2 ON_BUILDING{300, 450};

    void SetUp() override {
        StaticEventsManager::Initialize();
        StaticPlayerBusyState::Initialize();
        scene.SetService<Input>(&input);
        cameraObject.SetLocalPosition({0, 0, -10});
        camera.SetPixelViewport({0, 0, 540, 960});
        SceneObject& cell = scene.CreateObject("Cell");
        cell.SetLocalPosition({0.5f, 0.5f, 0});
        // The empty cell below keeps the default layer. The tests expect taps to find both cells,
        // so the tap query can't be narrowed to layer 7.
        cell.SetLayer(7);
        cell.AddComponent<BoxCollider2D>(Vec2{1, 1});
        cell.AddComponent<TestCell>(&building);
        SceneObject& empty = scene.CreateObject("EmptyCell");
        // Covers world (-1, 0) to (0, 1), which is screen x 174..270, y 384..480.
        empty.SetLocalPosition({-0.5f, 0.5f, 0});
        empty.AddComponent<BoxCollider2D>(Vec2{1, 1});
        empty.AddComponent<TestCell>(nullptr);
        listener.Initialize();
        Frame();  // first frame of every component
    }

    // Events go in between BeginFrame and Step, so the listener meets them in that same step.
    // Without events a pressed pointer simply stays down for another frame.
    void Frame(const std::function<void()>& events = {}) {
        input.BeginFrame();
        if (events) {
            events();
        }
        scene.Step(DT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    Vec2 CameraXY() { return controller.CameraPosition().XY(); }
};

}  // namespace

TEST_F(ListenerFixture, AQuickPressAndReleaseTapsTheObjectOnTheCell) {
    Frame([&] { input.PointerDown(0, ON_BUILDING); });
    // About 7 px from the press, close enough to remain a tap.
    Frame([&] { input.PointerUp(0, ON_BUILDING + Vec2{5, 5}); });
    EXPECT_EQ(building.clicks, 1);
    ASSERT_NE(listener.CurrentBaseGround(), nullptr);
    EXPECT_EQ(listener.CurrentBaseGround()->GetMapObject(), &building);
    EXPECT_FALSE(listener.IsPointerDown());
}

TEST_F(ListenerFixture, TapsOnACellWithoutAnObjectReachNothing) {
    Frame([&] { input.PointerDown(0, {200, 450}); });
    Frame([&] { input.PointerUp(0, {200, 450}); });
    EXPECT_EQ(building.clicks, 0);
    ASSERT_NE(listener.CurrentBaseGround(), nullptr);
    EXPECT_EQ(listener.CurrentBaseGround()->GetMapObject(), nullptr);
}

namespace {
struct TapCase {
    const char* name;
    Vec2 release;  // offset from the press
    // Frames between the press frame and the release frame; 30 of them are half a second.
    int heldFrames;
    bool isTap;
};

[[maybe_unused]] void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}
// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TapOrDrag : public ListenerFixture, public ::testing::WithParamInterface<TapCase> {};
}  // namespace

// The limit is on the length of the offset and excludes 20 itself: (12, 16) is 20 px long and
// fails, though each axis is below 20. Each release still lies on the building cell, so a missing
// click is due to the distance and not to a miss. Holding still for 30 frames outlasts the drag
// delay and yet counts as a tap.
TEST_P(TapOrDrag, DecidedByDistanceNotTime) {
    const TapCase& c = GetParam();
    Frame([&] { input.PointerDown(0, ON_BUILDING); });
    Frames(c.heldFrames);
    Frame([&] { input.PointerUp(0, ON_BUILDING + c.release); });
    EXPECT_EQ(building.clicks, c.isTap ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Releases, TapOrDrag,
                         ::testing::Values(TapCase{"still, half a second", {0, 0}, 30, true},
                                           TapCase{"19 px", {19, 0}, 0, true},
                                           TapCase{"20 px", {12, 16}, 0, false},
                                           TapCase{"25 px", {25, 0}, 0, false},
                                           TapCase{"25 px after a long hold", {0, -25}, 30, false}),
                         CaseNames::ByName());

TEST_F(ListenerFixture, APressBecomesADragAfterTheDelay) {
    Frame([&] { input.PointerDown(0, {270, 480}); });
    // 0.1 s = 6 frames of 1/60 s; the frame the delay runs out only records the pointer.
    for (int i = 0; i < 5; ++i) {
        Frame([&, i] { input.PointerMove(0, {270.0f + float(i + 1) * 10.0f, 480}); });
        EXPECT_FALSE(listener.IsDragCamera());
        EXPECT_EQ(CameraXY(), (Vec2{0, 0}));
    }
    Frame([&] { input.PointerMove(0, {330, 480}); });
    EXPECT_TRUE(listener.IsDragCamera());
    // The drag is measured from where the finger is now, (330, 480), and not from the press at x
    // 270. Otherwise the town would jump by the 60 px covered during the delay.
    EXPECT_EQ(CameraXY(), (Vec2{0, 0}));

    // Finger 100 px right and 50 px up (screen y shrinks): the world follows it.
    Frame([&] { input.PointerMove(0, {430, 430}); });
    // World units per pixel at camera size 5. No UiSystem is registered here, so pixels count
    // unscaled. The camera moves against the finger, hence the minus signs.
    const float k = 5.0f * PlayerInputListener::CAMERA_MOVEMENT_MULTIPLY;
    EXPECT_NEAR(CameraXY().x, -100.0f * k, 1e-5f);
    EXPECT_NEAR(CameraXY().y, -50.0f * k, 1e-5f);
}

TEST_F(ListenerFixture, TheDragFactorAppliesToReferencePixelsAtAnyWindowSize) {
    // The same finger movement as a share of the screen moves the town as far in a 540 x 960
    // window as in a 1080 x 1920 one.
    std::vector<float> moved;
    // Both passes cover 200 reference pixels: 100 px in the 540 wide window and 200 px in the 1080
    // wide one.
    for (const Vec2 screen : {Vec2{540, 960}, Vec2{1080, 1920}}) {
        Engine::UiSystem ui(scene);
        ui.SetScreenSize(screen);
        scene.SetService<Engine::UiSystem>(&ui);
        // Back to the origin, so that the second pass is measured from the same place as the
        // first.
        controller.MoveCamera({0, 0});
        const float s = screen.x / 540.0f;
        Frame([&] { input.PointerDown(0, Vec2{270, 480} * s); });
        Frames(6);
        Frame([&] { input.PointerMove(0, Vec2{170, 480} * s); });
        moved.push_back(CameraXY().x);
        Frame([&] { input.PointerUp(0, Vec2{170, 480} * s); });
        Frames(2);
        // The UiSystem is local to this pass, so the scene must drop its pointer before it is
        // destroyed.
        scene.SetService<Engine::UiSystem>(nullptr);
    }
    EXPECT_NEAR(moved[0], 200.0f * 5.0f * PlayerInputListener::CAMERA_MOVEMENT_MULTIPLY, 1e-4f)
        << "100 window pixels of a half-size window are 200 reference pixels";
    EXPECT_NEAR(moved[0], moved[1], 1e-4f);
}

TEST_F(ListenerFixture, TheTownKeepsPaceWithTheFingerInAnyWindowShape) {
    // A finger that crosses a tenth of the screen's height moves the town by a tenth of what the
    // camera shows (twice its size, 5), in a tall phone window as in a landscape one.
    for (const Vec2 screen : {Vec2{1080, 2400}, Vec2{540, 960}, Vec2{1280, 720}}) {
        Engine::UiSystem ui(scene);
        ui.SetScreenSize(screen);
        scene.SetService<Engine::UiSystem>(&ui);
        controller.MoveCamera({0, 0});
        const Vec2 start{screen.x * 0.5f, screen.y * 0.5f};
        Frame([&] { input.PointerDown(0, start); });
        Frames(6);
        Frame([&] { input.PointerMove(0, start + Vec2{0, screen.y * 0.1f}); });
        EXPECT_NEAR(CameraXY().y, 0.1f * 2.0f * 5.0f, 1e-4f) << screen.x << " x " << screen.y;
        Frame([&] { input.PointerUp(0, start + Vec2{0, screen.y * 0.1f}); });
        Frames(2);
        scene.SetService<Engine::UiSystem>(nullptr);
    }
}

TEST_F(ListenerFixture, DragIsFasterWhenZoomedOutAndStaysInTheTown) {
    controller.ZoomCamera(-3.0f);  // size 8
    Frame([&] { input.PointerDown(0, {270, 480}); });
    Frames(6);
    Frame([&] { input.PointerMove(0, {170, 480}); });
    EXPECT_NEAR(CameraXY().x, 100.0f * 8.0f * PlayerInputListener::CAMERA_MOVEMENT_MULTIPLY, 1e-5f);
    // Odd passes put the finger at x -1830 and even ones back at 170, so the town is thrown 2000
    // px to and fro. The last pass, i = 199, is a throw to the left, which pushes the camera
    // towards the right bound checked below.
    for (int i = 0; i < 200; ++i) {
        Frame([&, i] { input.PointerMove(0, {170.0f - float(i % 2) * 2000.0f, 480}); });
    }
    EXPECT_LE(CameraXY().x, controller.CurrentMaxCameraBound().x + 1e-4f);
}

TEST_F(ListenerFixture, TwoFingersPinchZoom) {
    Frame([&] {
        input.PointerDown(0, {170, 480});
        input.PointerDown(1, {370, 480});
    });
    // Spread by 60 px: zoom in by 0.6.
    Frame([&] {
        input.PointerMove(0, {140, 480});
        input.PointerMove(1, {400, 480});
    });
    // The fingers go from 200 to 260 px apart, and each pixel counts 0.01 of camera size: 5 - 0.6
    // = 4.4.
    EXPECT_NEAR(controller.CurrentCameraZoom(), 4.4f, 1e-4f);
    // Pinch by 100 px: zoom out by 1.
    Frame([&] {
        input.PointerMove(0, {190, 480});
        input.PointerMove(1, {350, 480});
    });
    EXPECT_NEAR(controller.CurrentCameraZoom(), 5.4f, 1e-4f);
    // A pinch leaves no press behind, so lifting the fingers can't count as a tap.
    EXPECT_FALSE(listener.IsPointerDown());
    Frame([&] {
        input.PointerUp(0, {190, 480});
        input.PointerUp(1, {350, 480});
    });
    EXPECT_EQ(building.clicks, 0);
}

TEST_F(ListenerFixture, ASecondFingerDuringADragDoesNotZoom) {
    Frame([&] { input.PointerDown(0, {270, 480}); });
    Frames(6);
    ASSERT_TRUE(listener.IsDragCamera());
    Frame([&] { input.PointerDown(1, {400, 600}); });
    Frame([&] {
        input.PointerMove(0, {200, 480});
        input.PointerMove(1, {450, 650});
    });
    EXPECT_FLOAT_EQ(controller.CurrentCameraZoom(), 5.0f);
    EXPECT_TRUE(listener.IsDragCamera());

    // Once the drag ends, the two fingers zoom.
    Frame([&] { input.PointerUp(0, {200, 480}); });
    // Finger 1 is still down at (450, 650), so the new pair starts 150 px apart. The next move
    // makes it 200 px, and the size drops from 5 to 4.5.
    Frame([&] { input.PointerDown(0, {300, 650}); });
    Frame([&] { input.PointerMove(0, {250, 650}); });  // 50 px further apart
    EXPECT_NEAR(controller.CurrentCameraZoom(), 4.5f, 1e-4f);
}

TEST_F(ListenerFixture, WhileBusyNothingMovesTheCamera) {
    StaticEventsManager::OnPanelActiveStateChange.Invoke(true);
    EXPECT_TRUE(listener.IsInputDisable());
    Frame([&] { input.PointerDown(0, ON_BUILDING); });
    // Longer than the drag delay of 6 frames, so the move that follows would drag the camera if
    // the listener weren't disabled.
    Frames(10);
    Frame([&] { input.PointerMove(0, {100, 100}); });
    Frame([&] { input.PointerUp(0, ON_BUILDING); });
    Frame([&] { input.AddWheel({0, 3}); });
    EXPECT_EQ(CameraXY(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(controller.CurrentCameraZoom(), 5.0f);
    EXPECT_EQ(building.clicks, 0);

    // The same press now gives a click, so nothing from the ignored one may linger.
    StaticEventsManager::OnPanelActiveStateChange.Invoke(false);
    EXPECT_FALSE(listener.IsInputDisable());
    Frame([&] { input.PointerDown(0, ON_BUILDING); });
    Frame([&] { input.PointerUp(0, ON_BUILDING); });
    EXPECT_EQ(building.clicks, 1);
}

TEST_F(ListenerFixture, ABusyChangeDropsTheRunningPress) {
    Frame([&] { input.PointerDown(0, ON_BUILDING); });
    Frames(8);
    ASSERT_TRUE(listener.IsDragCamera());
    // The event alone ends the press and the drag, even though the player wasn't busy before and
    // isn't afterwards.
    StaticEventsManager::OnPlayerUnderTutorialState.Invoke(false);  // re-evaluated: not busy
    EXPECT_FALSE(listener.IsDragCamera());
    EXPECT_FALSE(listener.IsPointerDown());
    Frame([&] { input.PointerUp(0, ON_BUILDING); });
    EXPECT_EQ(building.clicks, 0);  // the release no longer belongs to a press
}

TEST_F(ListenerFixture, WhileDrawingPondsTapsReachNothingButTheCameraStillMoves) {
    StaticEventsManager::OnLandscapingMode.Invoke(true);
    Frame([&] { input.PointerDown(0, ON_BUILDING); });
    Frame([&] { input.PointerUp(0, ON_BUILDING); });
    EXPECT_EQ(building.clicks, 0);

    Frame([&] { input.PointerDown(0, {270, 480}); });
    Frames(6);
    Frame([&] { input.PointerMove(0, {370, 480}); });
    // Finger right, camera left. The exact distance is left to the drag tests above.
    EXPECT_LT(CameraXY().x, 0.0f);
    Frame([&] { input.AddWheel({0, 1}); });
    // One wheel step is worth 0.4 of camera size, and a positive one zooms in.
    EXPECT_NEAR(controller.CurrentCameraZoom(), 4.6f, 1e-4f);

    StaticEventsManager::OnLandscapingMode.Invoke(false);
    const Vec2 onBuilding = camera.WorldToScreen({0.5f, 0.5f});  // the camera has moved
    Frame([&] { input.PointerDown(0, onBuilding); });
    Frame([&] { input.PointerUp(0, onBuilding); });
    EXPECT_EQ(building.clicks, 1);
}

TEST_F(ListenerFixture, TheWheelZoomsAndEndsThePress) {
    Frame([&] { input.PointerDown(0, ON_BUILDING); });
    Frame([&] { input.AddWheel({0, -2}); });  // towards the player: out by 0.8
    EXPECT_NEAR(controller.CurrentCameraZoom(), 5.8f, 1e-4f);
    EXPECT_FALSE(listener.IsPointerDown());
    Frame([&] { input.PointerUp(0, ON_BUILDING); });
    EXPECT_EQ(building.clicks, 0);
}

TEST_F(ListenerFixture, TheWheelOverTheInterfaceDoesNotZoom) {
    UiSystem ui(scene);
    scene.SetService<UiSystem>(&ui);
    ui.SetScreenSize({540.0f, 960.0f});
    // A panel over the top half of the screen.
    scene.CreateObject("Panel").AddComponent<UiImage>(
        Sprite{}, UiLayout::At({0.5f, 0.0f}, {0, 0}, {1080, 960}, {0.5f, 0.0f}));
    // Used in place of Frame because the interface has to process the input before the scene
    // steps; only then can the listener know that the wheel was consumed.
    auto frame = [&](Vec2 mouse) {
        input.BeginFrame();
        input.MouseMove(mouse);
        input.AddWheel({0, 2});
        ui.ProcessInput(input);
        scene.Step(DT);
    };
    frame({270, 200});
    EXPECT_TRUE(ui.WheelConsumed());
    EXPECT_FLOAT_EQ(controller.CurrentCameraZoom(), 5.0f);
    frame({270, 700});  // below the panel the town zooms in
    EXPECT_NEAR(controller.CurrentCameraZoom(), 4.2f, 1e-4f);
    scene.SetService<UiSystem>(nullptr);
}

TEST_F(ListenerFixture, APressAWidgetClaimedIsLeftToTheWidget) {
    Frame([&] {
        input.PointerDown(0, ON_BUILDING);
        // Claimed in the same frame as the press, before the scene steps, so the listener first
        // sees the pointer as already taken. The long hold and the release on the spot then start
        // neither a drag nor a tap.
        input.ClaimPointer(0);
    });
    Frames(10);
    Frame([&] { input.PointerUp(0, ON_BUILDING); });
    EXPECT_EQ(building.clicks, 0);
    EXPECT_EQ(CameraXY(), (Vec2{0, 0}));
}
