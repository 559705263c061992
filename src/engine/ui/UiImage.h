#pragma once

#include "engine/Sprite.h"
#include "engine/ui/UiWidget.h"

namespace Engine {

/// A picture on the interface: a sprite stretched, nine-sliced or fitted into the widget's
/// rectangle, or a plain coloured rectangle when it has no sprite (dims, backdrops).
///
/// Inside a mask (`UiMask`) an image draws only within the mask; the material it draws with
/// (`MaterialForRendering`) says so, and images that need other rules override it.
class UiImage : public UiWidget {
public:
    UiImage() = default;
    explicit UiImage(Sprite sprite, UiLayout layout = {}) : UiWidget(layout), _sprite(std::move(sprite)) {}

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    /// Nine-sliced: the sprite's borders keep their size while the middle stretches.
    bool IsSliced() const { return _sliced; }
    void SetSliced(bool sliced) { _sliced = sliced; }
    /// Fits the sprite inside the rectangle with its own proportions instead of stretching it.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    /// The sprite's picture size in pixels (reference pixels on the interface).
    Vec2 NativeSize() const { return {float(_sprite.pixelSize.x), float(_sprite.pixelSize.y)}; }
    /// Sets the layout size to the sprite's native size.
    void SetNativeSize() { Layout().size = NativeSize(); }

    /// The material set on the image (drawing everywhere by default).
    UiMaterial& Material() { return _material; }
    const UiMaterial& Material() const { return _material; }
    /// The material the image draws with: its own, limited to the enclosing mask if there is one.
    virtual const UiMaterial& MaterialForRendering();

    /// Hits where the image would draw (inside or outside its mask, as its material says).
    bool HitTest(Vec2 reference) const override;
    /// A picture, or a rectangle of a colour that shows.
    bool PaintsSelf() const override { return _sprite.IsValid() || _color.a > 0.0f; }

protected:
    void Draw(UiDrawContext& ctx) override;
    /// Where the picture lands inside the rectangle.
    Rect PictureRect() const;

private:
    Sprite _sprite;
    Color _color = Color::White();
    bool _sliced = false;
    bool _preserveAspect = false;
    UiMaterial _material;
    UiMaterial _renderMaterial;
};

/// A nine-sliced panel: the backdrop of windows and prompts.
class UiPanel : public UiImage {
public:
    UiPanel() { SetSliced(true); }
    explicit UiPanel(Sprite sprite, UiLayout layout = {}) : UiImage(std::move(sprite), layout) {
        SetSliced(true);
    }
};

/// Masks the widgets under it to its rectangle: they draw and take presses only inside it,
/// unless their material says otherwise (see `Image_ReverseMask`). The mask's own picture is
/// drawn only when `ShowGraphic` is set; it does not block presses by default.
class UiMask : public UiImage {
public:
    UiMask() { SetBlocksPointer(false); }
    explicit UiMask(UiLayout layout) : UiImage(Sprite{}, layout) { SetBlocksPointer(false); }

    bool ShowGraphic() const { return _showGraphic; }
    void SetShowGraphic(bool show) { _showGraphic = show; }
    bool MasksChildren() const override { return true; }
    bool PaintsSelf() const override { return _showGraphic && UiImage::PaintsSelf(); }

protected:
    void Draw(UiDrawContext& ctx) override {
        if (_showGraphic) {
            UiImage::Draw(ctx);
        }
    }

private:
    bool _showGraphic = false;
};

}  // namespace Engine
