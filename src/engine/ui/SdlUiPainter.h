#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/ui/UiFonts.h"
#include "engine/ui/UiPainter.h"

struct SDL_Texture;
struct SDL_Surface;

namespace Engine {

class SdlRenderer;

/// Paints the interface with the window's SDL renderer: nine-sliced pictures from the
/// renderer's texture cache, text through SDL_ttf (kept as textures while it stays on screen)
/// and in-memory pictures (video frames) through streaming textures.
///
/// Everything lands on whole pixels: pictures are rasterised for the pixels they cover (sliced
/// ones at their borders' density, their nine pieces meeting on shared pixel edges), and text at
/// rest is rasterised at its own pixel size and copied one to one, so it is sharp at every window
/// size. While a panel pops open with a scale animation, nearby sizes are stretched instead, so
/// that it does not rasterise anew every frame; a text texture not drawn for `TEXT_CACHE_FRAMES`
/// frames is released. Without a font engine no text is drawn.
class SdlUiPainter : public UiPainter {
public:
    static constexpr int TEXT_CACHE_FRAMES = 90;

    /// `text` may be null (no font found); neither is owned.
    SdlUiPainter(SdlRenderer& renderer, TtfTextEngine* text);
    ~SdlUiPainter() override;
    SdlUiPainter(const SdlUiPainter&) = delete;
    SdlUiPainter& operator=(const SdlUiPainter&) = delete;

    void BeginPaint() override {}
    void EndPaint() override;
    void FillRect(Rect screen, Color color) override;
    void DrawImage(const Sprite& sprite, Rect screen, Color color, bool sliced, float borderScale) override;
    void DrawText(std::string_view utf8, Vec2 topLeft, const UiTextStyle& style) override;
    void DrawPixels(const PixelImage& image, Rect screen, Color tint) override;
    void SetClip(std::optional<Rect> screen) override;
    void SetMoving(bool moving) override { _moving = moving; }
    UiTextEngine& Text() override;

    std::size_t CachedTextCount() const { return _texts.size(); }

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        int rasterSize = 0;
        long long lastUsed = 0;
    };
    struct Streamed {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        std::uint64_t version = 0;
        long long lastUsed = 0;
    };

    TextTexture* TextTextureFor(std::string_view utf8, int rasterSize, bool bold, Color color, int outline,
                                Color outlineColor);
    void DrawTextTexture(const TextTexture& t, Vec2 topLeft, float scale, float alpha, int outline);

    SdlRenderer& _renderer;
    TtfTextEngine* _text;
    ApproximateTextEngine _approximate;
    std::unordered_map<std::string, TextTexture> _texts;
    std::map<const PixelImage*, Streamed> _streams;
    long long _frame = 0;
    bool _moving = false;
};

}  // namespace Engine
