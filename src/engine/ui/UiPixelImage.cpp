/*
 * Fits a borrowed picture into the widget's rectangle and draws it there, clipping only when the
 * fit can spill over.
 */
#include "engine/ui/UiPixelImage.h"

#include <algorithm>

namespace Engine {

Rect UiPixelImage::PictureRect() const {
    const Rect r = ReferenceRect();
    if (!_image || _image->IsEmpty() || _fit == Fit::Stretch || r.w <= 0.0f || r.h <= 0.0f) {
        return r;
    }
    const float sx = r.w / float(_image->Width());
    const float sy = r.h / float(_image->Height());
    // A 200x100 picture in a 100x100 box has scales 0.5 and 1: Contain takes 0.5 (100x50), Cover
    // takes 1 (200x100, overhanging 50 on each side).
    const float s = _fit == Fit::Contain ? std::min(sx, sy) : std::max(sx, sy);
    const float w = float(_image->Width()) * s;
    const float h = float(_image->Height()) * s;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

void UiPixelImage::Draw(UiDrawContext& ctx) {
    if (!_image || _image->IsEmpty()) {
        return;
    }
    const bool cut = _fit == Fit::Cover;
    if (cut) {
        ctx.PushClip(ReferenceRect());
    }
    ctx.DrawPixels(*_image, PictureRect(), _tint);
    if (cut) {
        ctx.PopClip();
    }
}

}  // namespace Engine
