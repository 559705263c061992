#pragma once

#include "engine/PixelImage.h"
#include "engine/ui/UiWidget.h"

namespace Engine {

/// Shows an in-memory picture (a video player's target) over the widget's rectangle: stretched,
/// fitted inside it with its proportions, or covering it (cut to the rectangle).
class UiPixelImage : public UiWidget {
public:
    enum class Fit { Stretch, Contain, Cover };

    UiPixelImage() = default;
    explicit UiPixelImage(UiLayout layout) : UiWidget(layout) {}

    /// Not owned; null shows nothing.
    void SetImage(const PixelImage* image) { _image = image; }
    const PixelImage* Image() const { return _image; }
    void SetFit(Fit fit) { _fit = fit; }
    void SetTint(Color tint) { _tint = tint; }

    /// Where the picture lands for the current rectangle.
    Rect PictureRect() const;
    bool PaintsSelf() const override { return _image != nullptr; }

protected:
    void Draw(UiDrawContext& ctx) override;

private:
    const PixelImage* _image = nullptr;
    Fit _fit = Fit::Cover;
    Color _tint = Color::White();
};

}  // namespace Engine
