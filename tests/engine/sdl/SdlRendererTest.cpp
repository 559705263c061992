/*
 * Draws small scenes with the software renderer into a 200 by 200 surface and checks the colours
 * of single pixels. The fixture writes its own SVG pictures to a temp folder that serves as the
 * window's picture folder; a test adds sprites, calls Draw, then reads pixels back. Checks compare
 * against 240 and 15 rather than exact values, and probe well away from edges, so blending does
 * not upset them. Other tests count texture loads, or check which kind of window AppWindow::Create
 * returns.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/AppWindow.h"
#include "engine/Camera2D.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileLayer.h"
#include "engine/sdl/SdlAppWindow.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// With ints a failed expectation prints numbers; Uint8 channels would be printed as characters.
struct Rgba {
    int r, g, b, a;
};

// Pictures of known colours, drawn with the same SVG subset as the game's art.
void WriteSvg(const fs::path& path, const std::string& body, int w = 128, int h = 128) {
    std::ofstream out(path);
    // The viewBox matches the width and height, so coordinates in the body are picture pixels. The
    // stream closes on return, which leaves the file complete before a renderer opens it.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << ' ' << h << "\">" << body << "</svg>";
}

struct OffscreenFixture : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("mirewick-render-" + std::to_string(::getpid()));
    std::unique_ptr<SdlOffscreenWindow> window;
    Scene scene;
    // Owned by the scene; set in SetUp for tests that zoom.
    Camera2D* camera = nullptr;

    void SetUp() override {
        fs::create_directories(dir);
        WriteSvg(dir / "red.svg", "<rect x=\"0\" y=\"0\" width=\"128\" height=\"128\" fill=\"#ff0000\"/>");
        // Left half blue, right half red.
        WriteSvg(dir / "halves.svg",
                 "<rect x=\"0\" y=\"0\" width=\"64\" height=\"128\" fill=\"#0000ff\"/>"
                 "<rect x=\"64\" y=\"0\" width=\"64\" height=\"128\" fill=\"#ff0000\"/>");
        // A 96 px frame: 32 px green border around a white middle.
        WriteSvg(dir / "frame.svg",
                 "<rect x=\"0\" y=\"0\" width=\"96\" height=\"96\" fill=\"#00ff00\"/>"
                 "<rect x=\"32\" y=\"32\" width=\"32\" height=\"32\" fill=\"#ffffff\"/>",
                 96, 96);
        std::string error;
        window = SdlOffscreenWindow::Create({200, 200}, dir.string(), error);
        ASSERT_TRUE(window) << error;
        // 200 px show 2 units: 100 px per unit, world origin at the centre.
        camera = &scene.CreateObject("camera").AddComponent<Camera2D>(1.0f);
        // Opaque black makes unpainted pixels read close to 0 in every colour channel, which the
        // "less than 15" checks rely on.
        camera->SetBackgroundColor({0, 0, 0, 1});
    }
    void TearDown() override {
        window.reset();
        fs::remove_all(dir);
    }

    SpriteRenderer& Add(const std::string& file, Vec3 pos, Vec2Int px = {128, 128}) {
        SceneObject& o = scene.CreateObject(file);
        o.SetLocalPosition(pos);
        // At 128 picture pixels per unit, a 128-pixel picture is one world unit wide, which is 100
        // pixels on screen.
        return o.AddComponent<SpriteRenderer>(Sprite(file, px, 128.0f));
    }

    Rgba Pixel(int x, int y) {
        SDL_Surface* s = window->Surface();
        // Rows are pitch bytes apart, which may be more than the width times four. Pixels are
        // taken to be four bytes, and SDL_GetRGBA sorts out the channel order from the surface's
        // format. Nothing checks the range: x and y must stay within 0 to 199.
        const Uint32 value =
            *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
    void Draw() {
        window->Present(scene);
        // SDL may hold draw commands back in a batch; presenting carries them out, so Pixel sees
        // the finished frame.
        SDL_RenderPresent(window->GetSdlRenderer().Native());
    }
};

}  // namespace

TEST_F(OffscreenFixture, SpritesLandWhereTheCameraSaysAndKeepTheBackgroundElsewhere) {
    Add("red.svg", {0.5f, 0.5f, 0});  // a one-unit sprite in the upper-right quarter
    Draw();
    // World y points up and screen y down: the sprite spans 0 to 1 unit on both axes, which is x
    // 100 to 200 and y 0 to 100 on screen, with its centre here.
    const Rgba inside = Pixel(150, 50);
    EXPECT_GT(inside.r, 240);
    EXPECT_LT(inside.g, 15);
    const Rgba outside = Pixel(50, 150);
    EXPECT_LT(outside.r, 15);
}

TEST_F(OffscreenFixture, TintFlipAndRotationChangeThePicture) {
    auto& s = Add("halves.svg", {0, 0, 0});
    s.SetSize({2, 2});  // fills the view
    Draw();
    EXPECT_GT(Pixel(20, 100).b, 240);   // blue on the left
    EXPECT_GT(Pixel(180, 100).r, 240);  // red on the right

    s.SetFlip(true, false);
    Draw();
    EXPECT_GT(Pixel(20, 100).r, 240);

    // The flip is undone first, so the next picture shows the rotation alone.
    s.SetFlip(false, false);
    s.Object().SetLocalRotation(90);  // counter-clockwise: the left half goes to the bottom
    Draw();
    EXPECT_GT(Pixel(100, 180).b, 240);
    EXPECT_GT(Pixel(100, 20).r, 240);

    s.Object().SetLocalRotation(0);
    // The tint multiplies each channel: red (1, 0, 0) times (0, 1, 1) is black.
    s.SetColor({0, 1, 1, 1});  // no red left
    Draw();
    EXPECT_LT(Pixel(180, 100).r, 15);
}

TEST_F(OffscreenFixture, SlicedSpritesKeepTheirBorders) {
    auto& s = Add("frame.svg", {0, 0, 0}, {96, 96});
    // This is a copy, so the changes below reach the renderer only through SetSprite.
    Sprite sprite = s.GetSprite();
    // With the 128 that Add uses, the 32-pixel borders would be only 25 pixels wide on screen.
    sprite.pixelsPerUnit = 100.0f;  // one picture pixel = one screen pixel here
    sprite.borders = {32, 32, 32, 32};
    s.SetSprite(sprite);
    s.SetDrawMode(SpriteDrawMode::Sliced);
    s.SetSize({1.6f, 1.6f});  // 160 px square from x = 20 to 180
    Draw();
    EXPECT_GT(Pixel(30, 100).g, 240);  // left border, 32 px wide
    EXPECT_LT(Pixel(30, 100).r, 15);
    // This probe tells slicing from plain stretching: stretched as a whole, the green third would
    // reach to about x = 73 and this pixel would have no red.
    EXPECT_GT(Pixel(60, 100).r, 240);  // the stretched white middle starts at 52
    EXPECT_GT(Pixel(60, 100).g, 240);
    EXPECT_GT(Pixel(170, 100).g, 240);  // right border
    EXPECT_LT(Pixel(170, 100).r, 15);
}

TEST_F(OffscreenFixture, PicturesAreRasterisedOnceAtTheirSizeOnScreen) {
    for (int i = 0; i < 4; ++i) {
        Add("red.svg", {float(i) * 0.1f, 0, 0});  // one unit: 100 px on screen
    }
    Draw();
    Draw();
    TextureCache& cache = window->GetRenderer().Textures();
    // Four sprites over two frames share one texture, because it is kept by path and pixel size,
    // and all of them ask for 100 by 100.
    EXPECT_EQ(cache.LoadCount(), 1u);
    EXPECT_TRUE(cache.Contains("red.svg", {100, 100}));
}

TEST_F(OffscreenFixture, WhileZoomingTheNearestSizeIsStretchedUntilTheZoomHolds) {
    Add("red.svg", {0, 0, 0});
    // Runs one frame more than SETTLE_FRAMES so that the starting size has settled and its one
    // load is done before the pinch begins.
    for (int i = 0; i <= SdlRenderer::SETTLE_FRAMES; ++i) {
        Draw();
    }
    TextureCache& cache = window->GetRenderer().Textures();
    ASSERT_EQ(cache.LoadCount(), 1u);
    for (int step = 1; step <= 5; ++step) {  // a pinch: the size changes every frame
        camera->SetOrthographicSize(1.0f + 0.05f * float(step));
        Draw();
    }
    EXPECT_EQ(cache.LoadCount(), 1u);
    EXPECT_GT(Pixel(100, 100).r, 240);  // still drawn, stretched
    // The last pinch step already drew once at size 1.25. This many more frames at the same size
    // count as holding still, and only then is the picture loaded again.
    for (int i = 0; i < SdlRenderer::SETTLE_FRAMES; ++i) {
        Draw();
    }
    EXPECT_EQ(cache.LoadCount(), 2u);
    // An orthographic size of 1.25 shows 2.5 units, so one unit is 200 / 2.5 = 80 pixels.
    EXPECT_TRUE(cache.Contains("red.svg", {80, 80}));  // 200 px over 2.5 units
}

TEST_F(OffscreenFixture, ATileLayerDrawsItsCellsThroughTheRuleTile) {
    RuleTile tile;
    // The index says which neighbouring cells are filled: 0 for a lone cell, EAST when only the
    // one to the right is.
    tile.edgeSprites[0] = Sprite("red.svg");
    tile.edgeSprites[TileNeighbourhood::EAST] = Sprite("halves.svg");
    auto& layer = scene.CreateObject("ponds").AddComponent<TileLayer>();
    layer.SetTile({-1, 0}, &tile);  // a single cell, upper-left quarter
    Draw();
    EXPECT_GT(Pixel(50, 50).r, 240);
    layer.SetTile({0, 0}, &tile);  // now it has an east neighbour: blue-red halves
    Draw();
    // Only the left cell is read, in its left half. The new cell has its neighbour to the west, a
    // case this tile gives no picture for.
    EXPECT_GT(Pixel(20, 50).b, 240);
}

TEST_F(OffscreenFixture, MissingPicturesDrawNothingAndAreReportedOnce) {
    Add("nowhere.svg", {0, 0, 0});
    Draw();
    Draw();
    // Two frames ask for the missing picture but one failure is counted, so the failure is
    // remembered rather than tried again.
    EXPECT_EQ(window->GetRenderer().Textures().FailedCount(), 1u);
    EXPECT_LT(Pixel(100, 100).r, 15);
}

TEST_F(OffscreenFixture, ScreenshotWritesAPngOfTheWholeSurface) {
    Add("red.svg", {0, 0, 0});
    const std::string path = (dir / "shot.png").string();
    // Screenshot is handed the scene and draws it itself, so no Draw comes first.
    ASSERT_TRUE(window->Screenshot(scene, path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 200);
    EXPECT_EQ(back->h, 200);
    SDL_FreeSurface(back);
    // The parent folder does not exist, and the call reports failure rather than creating it.
    EXPECT_FALSE(window->Screenshot(scene, (dir / "no-such-dir" / "shot.png").string()));
}

TEST(AppWindowChoice, HeadlessDrawsNothingUnlessAScreenshotIsWanted) {
    Settings settings;
    std::string error;
    auto null = AppWindow::Create(settings, true, error);
    ASSERT_TRUE(null);
    EXPECT_EQ(null->Describe(), "null");
    Input input;
    EXPECT_TRUE(null->PumpEvents(input));
    // Headless time advances by a fixed step, so runs do not depend on the clock.
    EXPECT_FLOAT_EQ(null->NextFrameDelta(), AppWindow::HEADLESS_FRAME_DELTA);
    // A quit request is reported through PumpEvents returning false, which ends a main loop built
    // on it.
    input.NotifyQuit();
    EXPECT_FALSE(null->PumpEvents(input));

    // Only the choice of window depends on the name here; no screenshot is taken, so no file is
    // written.
    settings.screenshot = "shot.png";
    auto offscreen = AppWindow::Create(settings, true, error);
    ASSERT_TRUE(offscreen) << error;
    EXPECT_EQ(offscreen->Describe(), "offscreen software");
    EXPECT_EQ(offscreen->ScreenSize(), (Vec2Int{540, 960}));

    // An empty size must yield no window and a filled error text instead of a crash.
    settings.windowWidth = 0;
    EXPECT_FALSE(AppWindow::Create(settings, true, error));
    EXPECT_FALSE(error.empty());
}

TEST(AppWindowChoice, FitCamerasCoversTheScreen) {
    NullAppWindow window({720, 1280}, false);
    Scene scene;
    auto& camera = scene.CreateObject("camera").AddComponent<Camera2D>();
    window.FitCameras(scene);
    EXPECT_FLOAT_EQ(camera.PixelViewport().w, 720.0f);
    EXPECT_FLOAT_EQ(camera.PixelViewport().h, 1280.0f);
}
