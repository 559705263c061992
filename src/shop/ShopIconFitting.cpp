/*
 * Scales an image's native size in uniform steps, keeping its proportions, until it fits given
 * bounds.
 */
#include "shop/ShopIconFitting.h"

#include "engine/ui/UiImage.h"

namespace Mirewick::ShopIconFitting {

Engine::Vec2 FittedSize(Engine::Vec2 minSize, Engine::Vec2 maxSize, Engine::Vec2 nativeSize) {
    Engine::Vec2 size = nativeSize;
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return size;  // growing by steps would never reach the minimum
    }
    // Steps may overshoot: width 50 with minimum 60 goes 55, then 60.5.
    while (size.x < minSize.x || size.y < minSize.y) {
        size = size * 1.1f;
    }
    // Runs last, so the maximum wins and a side may end below its minimum.
    while (size.x > maxSize.x || size.y > maxSize.y) {
        size = size * 0.9f;
    }
    return size;
}

void FitImage(Engine::Vec2 minSize, Engine::Vec2 maxSize, Engine::UiImage& image) {
    image.SetNativeSize();
    image.Layout().size = FittedSize(minSize, maxSize, image.NativeSize());
}

}  // namespace Mirewick::ShopIconFitting
