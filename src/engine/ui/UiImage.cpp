/*
 * Works out where an image lands and how it meets a mask: the material handed to drawing is also
 * the one whose stencil comparison decides hits.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace Engine {

const UiMaterial& UiImage::MaterialForRendering() {
    _renderMaterial = _material;
    // A comparison already set on the material wins over the mask's default. The copy is rebuilt
    // on each call, so a reference returned earlier changes with it.
    if (EnclosingMask() && !_material.HasProperty(UiMaterial::STENCIL_COMP)) {
        _renderMaterial.SetInt(UiMaterial::STENCIL_COMP, UiMaterial::STENCIL_EQUAL);
    }
    return _renderMaterial;
}

bool UiImage::HitTest(Vec2 reference) const {
    if (!HitRect().Contains(reference)) {
        return false;
    }
    const std::optional<Rect> mask = EnclosingMask();
    if (!mask) {
        return true;
    }
    // Only reads the material; the cached copy it refreshes is not part of the image's state.
    const int comparison = const_cast<UiImage*>(this)->MaterialForRendering().StencilComparison();
    if (comparison == UiMaterial::STENCIL_EQUAL) {
        return mask->Contains(reference);
    }
    if (comparison == UiMaterial::STENCIL_NOT_EQUAL) {
        return !mask->Contains(reference);
    }
    return true;
}

Rect UiImage::PictureRect() const {
    const Rect r = ReferenceRect();
    if (!_preserveAspect || !_sprite.IsValid() || r.w <= 0.0f || r.h <= 0.0f) {
        return r;
    }
    const float aspect = float(_sprite.pixelSize.x) / float(_sprite.pixelSize.y);
    float w = r.w;
    float h = w / aspect;
    // Width is tried first: a 100×200 sprite in a 100×100 rectangle would be 200 high, so it
    // becomes 50×100 and is centred 25 from the left.
    if (h > r.h) {
        h = r.h;
        w = h * aspect;
    }
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

void UiImage::Draw(UiDrawContext& ctx) {
    const Sprite* sprite = _sprite.IsValid() ? &_sprite : nullptr;
    ctx.DrawImage(sprite, PictureRect(), _color, _sliced, MaterialForRendering());
}

}  // namespace Engine
