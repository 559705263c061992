#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/AppFolders.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/SdlUiPainter.h"
#include "engine/ui/UiFonts.h"

using namespace Engine;

namespace {

/// A software renderer drawing into a memory surface: no display needed.
class SdlUiPainterTest : public ::testing::Test {
protected:
    SDL_Surface* surface = nullptr;
    SDL_Renderer* native = nullptr;
    std::unique_ptr<SdlRenderer> renderer;

    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        native = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(native, nullptr);
        renderer = std::make_unique<SdlRenderer>(native, AppFolders::ShippedDir("assets"));
        SDL_SetRenderDrawColor(native, 0, 0, 0, 255);
        SDL_RenderClear(native);
    }
    void TearDown() override {
        renderer.reset();
        SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
    }
    /// The game's font engine, or none (and the test skipped by the caller) when the fonts are
    /// missing; fonts that are there but do not open fail the test.
    static std::unique_ptr<TtfTextEngine> Fonts(std::string& error) {
        auto files = UiFontFiles::Locate(error);
        if (!files) {
            return nullptr;
        }
        auto engine = TtfTextEngine::Create(*files, error);
        if (!engine) {
            ADD_FAILURE() << error;
        }
        return engine;
    }
    Uint32 Pixel(int x, int y) const {
        return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
    /// Pixels in the rectangle that are not black.
    int Lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(Pixel(x, y), surface->format, &r, &g, &b, &a);
                n += (r | g | b) != 0 ? 1 : 0;
            }
        }
        return n;
    }
};

}  // namespace

TEST_F(SdlUiPainterTest, ClipKeepsFillsInside) {
    SdlUiPainter painter(*renderer, nullptr);
    painter.SetClip(Rect{0, 0, 100, 100});
    painter.FillRect({0, 0, 200, 100}, Color::White());
    painter.SetClip(std::nullopt);
    SDL_RenderFlush(native);
    EXPECT_EQ(Lit(0, 0, 100, 100), 100 * 100);
    EXPECT_EQ(Lit(100, 0, 200, 100), 0);
}

TEST_F(SdlUiPainterTest, DrawsTextInsideItsBoxAndKeepsItCached) {
    std::string error;
    auto text = Fonts(error);
    if (!text) {
        GTEST_SKIP() << error;
    }
    SdlUiPainter painter(*renderer, text.get());
    UiTextStyle style;
    style.size = 30.0f;
    style.outlineWidth = 2.0f;
    const Vec2 size = painter.Text().Measure("Pebbles", 30.0f, false);
    painter.DrawText("Pebbles", {20, 20}, style);
    painter.EndPaint();
    SDL_RenderFlush(native);
    EXPECT_GT(Lit(18, 18, int(22 + size.x), int(22 + size.y)), 100);
    EXPECT_EQ(Lit(int(24 + size.x), 0, 200, 100), 0);
    EXPECT_EQ(painter.CachedTextCount(), 1u);
    for (int frame = 0; frame <= SdlUiPainter::TEXT_CACHE_FRAMES + 1; ++frame) {
        painter.EndPaint();
    }
    EXPECT_EQ(painter.CachedTextCount(), 0u);
}

TEST_F(SdlUiPainterTest, UploadsInMemoryPictures) {
    SdlUiPainter painter(*renderer, nullptr);
    PixelImage image(4, 4);
    image.Fill({0.0f, 1.0f, 0.0f, 1.0f});
    painter.DrawPixels(image, {0, 0, 50, 50}, Color::White());
    SDL_RenderFlush(native);
    Uint8 r, g, b, a;
    SDL_GetRGBA(Pixel(25, 25), surface->format, &r, &g, &b, &a);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(r, 0);
}

TEST_F(SdlUiPainterTest, TheNinePiecesOfASlicedPictureMeetWithoutASeam) {
    SdlUiPainter painter(*renderer, nullptr);
    Sprite board("ui/panel.svg", {256, 256});
    board.borders = {48, 48, 48, 48};
    // Fractional edges and a border scale that lands the slices between pixels, as a window of
    // any size gives them.
    struct Case {
        Rect screen;
        float borderScale;
    };
    for (const Case& c : {Case{{10.4f, 8.6f, 150.3f, 80.7f}, 0.37f}, Case{{3.5f, 2.5f, 187.25f, 93.5f}, 0.5f},
                          Case{{0.7f, 0.3f, 121.9f, 61.3f}, 0.2813f}}) {
        SDL_SetRenderDrawColor(native, 0, 0, 0, 255);
        SDL_RenderClear(native);
        painter.DrawImage(board, c.screen, Color::White(), true, c.borderScale);
        SDL_RenderFlush(native);
        // Well inside the frame, across every line where two pieces meet, nothing of the black
        // behind shows.
        const int x0 = int(c.screen.x) + 4, x1 = int(c.screen.x + c.screen.w) - 4;
        const int y0 = int(c.screen.y) + 4, y1 = int(c.screen.y + c.screen.h) - 4;
        const int middleY = int(c.screen.y + c.screen.h / 2);
        const int middleX = int(c.screen.x + c.screen.w / 2);
        EXPECT_EQ(Lit(x0, middleY, x1, middleY + 1), x1 - x0) << "across, scale " << c.borderScale;
        EXPECT_EQ(Lit(middleX, y0, middleX + 1, y1), y1 - y0) << "down, scale " << c.borderScale;
    }
}

TEST_F(SdlUiPainterTest, TextAtRestIsRasterisedAtItsOwnPixelSize) {
    std::string error;
    auto text = Fonts(error);
    if (!text) {
        GTEST_SKIP() << error;
    }
    SdlUiPainter painter(*renderer, text.get());
    const std::size_t before = text->OpenFontCount();
    UiTextStyle style;
    // Four sizes a pixel apart, at rest: a font for each, so each is drawn for its own pixels.
    for (float size : {40.0f, 41.0f, 42.0f, 43.0f}) {
        style.size = size;
        painter.DrawText("Pebbles", {10.3f, 20.6f}, style);
    }
    EXPECT_EQ(text->OpenFontCount(), before + 4);
    // The same sizes while scaling open share stepped ones.
    style.pixelExact = false;
    for (float size : {60.0f, 61.0f, 62.0f}) {
        style.size = size;
        painter.DrawText("Pebbles", {10.3f, 20.6f}, style);
    }
    EXPECT_EQ(text->OpenFontCount(), before + 4 + 2);
}
