#pragma once

#include <optional>
#include <string_view>

#include "engine/Math.h"
#include "engine/PixelImage.h"
#include "engine/Sprite.h"

namespace Engine {

class Renderer;

/// How a run of text looks. Sizes are in the pixels of whatever is asked: reference pixels in
/// layout, screen pixels when painting.
struct UiTextStyle {
    float size = 40.0f;
    bool bold = false;
    Color color = Color::White();
    /// A ring of `outlineWidth` pixels around every glyph keeps text readable over the town.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
    /// A copy of the text behind it, moved by `shadowOffset` (nothing when the offset is zero).
    Vec2 shadowOffset{};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    /// Drawn at exactly its size on whole pixels (text at rest); off while it scales, when a
    /// painter may stretch a nearby size instead of rasterising every frame.
    bool pixelExact = true;
};

/// Measures text. The interface lays text out with it, with a window or without.
class UiTextEngine {
public:
    virtual ~UiTextEngine() = default;
    /// Width of one line of text, and the height of a line, at `size` pixels.
    virtual Vec2 Measure(std::string_view utf8, float size, bool bold) = 0;
    virtual float LineHeight(float size, bool bold) = 0;
};

/// Measures text from average glyph widths of the game's sans-serif font, so that headless runs
/// and tests lay out labels close to how a window would.
class ApproximateTextEngine : public UiTextEngine {
public:
    Vec2 Measure(std::string_view utf8, float size, bool bold) override;
    float LineHeight(float size, bool bold) override;
};

/// What the interface draws with: screen pixels, origin top-left. One painter serves one frame
/// at a time; `SetClip` limits everything drawn after it until the next call.
class UiPainter {
public:
    virtual ~UiPainter() = default;

    /// Around each frame's interface drawing (painters with caches tidy up here).
    virtual void BeginPaint() {}
    virtual void EndPaint() {}
    virtual void FillRect(Rect screen, Color color) = 0;
    /// Draws a sprite over `screen`. Sliced: the sprite's borders keep `borderScale` screen
    /// pixels per picture pixel while the middle stretches.
    virtual void DrawImage(const Sprite& sprite, Rect screen, Color color, bool sliced,
                           float borderScale) = 0;
    /// Draws one line of text with its top-left corner at `topLeft`.
    virtual void DrawText(std::string_view utf8, Vec2 topLeft, const UiTextStyle& style) = 0;
    /// Draws an in-memory picture stretched over `screen`.
    virtual void DrawPixels(const PixelImage& image, Rect screen, Color tint) = 0;
    /// None: no clipping.
    virtual void SetClip(std::optional<Rect> screen) = 0;
    /// Whether what is drawn next is scaling (a panel popping open): painters that rasterise
    /// pictures for their size on screen may stretch a nearby size meanwhile.
    virtual void SetMoving(bool) {}
    virtual UiTextEngine& Text() = 0;
};

/// Paints through the engine's `Renderer` interface: images and rectangles only, no text and no
/// video frames, clipping whole pieces. Serves the null renderer of headless runs and tests.
class RendererPainter : public UiPainter {
public:
    explicit RendererPainter(Renderer& renderer) : _renderer(renderer) {}

    void FillRect(Rect screen, Color color) override;
    void DrawImage(const Sprite& sprite, Rect screen, Color color, bool sliced, float borderScale) override;
    void DrawText(std::string_view, Vec2, const UiTextStyle&) override {}
    void DrawPixels(const PixelImage&, Rect, Color) override {}
    void SetClip(std::optional<Rect> screen) override { _clip = screen; }
    UiTextEngine& Text() override { return _text; }

private:
    Renderer& _renderer;
    ApproximateTextEngine _text;
    std::optional<Rect> _clip;
};

}  // namespace Engine
