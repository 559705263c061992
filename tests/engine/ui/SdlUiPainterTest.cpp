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
    auto files = UiFontFiles::Locate(error);
    if (!files) {
        GTEST_SKIP() << error;
    }
    auto text = TtfTextEngine::Create(*files, error);
    ASSERT_NE(text, nullptr) << error;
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
