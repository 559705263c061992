/*
 * Scales a size in fixed proportional steps, multiplying both sides by the same factor so that the
 * shape holds. Growing runs before shrinking, which is why the maximum has the last word.
 */
#include "ui/StaticImageSpriteFitter.h"

#include <cmath>

#include "engine/ui/UiImage.h"

namespace Mirewick {

namespace {
bool Finite(Engine::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// Far more steps than any real icon needs; only a broken size could get here.
constexpr int MAX_STEPS = 4096;
}  // namespace

void StaticImageSpriteFitter::FitImageSprite(Engine::Vec2 minSize, Engine::Vec2 maxSize,
                                             Engine::UiImage& sr) {
    // Must come first, since the next line reads the native size back from the layout.
    sr.SetNativeSize();
    sr.Layout().size = CheckingSize(minSize, maxSize, sr.Layout().size, false, false);
}

Engine::Vec2 StaticImageSpriteFitter::CheckingSize(Engine::Vec2 minSize, Engine::Vec2 maxSize,
                                                   Engine::Vec2 currentSize, bool isCheckMaxSize,
                                                   bool isCheckMinSize) {
    Engine::Vec2 size = currentSize;
    if (!Finite(size)) {
        return size;
    }
    if (!isCheckMinSize && Finite(minSize) && size.x > 0.0f && size.y > 0.0f) {
        // Both sides must reach the minimum: 80 × 40 against 100 × 100 takes ten steps and ends
        // near 207 × 104.
        for (int i = 0; i < MAX_STEPS && (size.x < minSize.x || size.y < minSize.y); ++i) {
            size = size * GROW_STEP;
        }
    }
    if (!isCheckMaxSize && Finite(maxSize)) {
        for (int i = 0; i < MAX_STEPS &&
                        ((size.x > maxSize.x && size.x > 0.0f) || (size.y > maxSize.y && size.y > 0.0f));
             ++i) {
            size = size * SHRINK_STEP;
        }
    }
    return size;
}

}  // namespace Mirewick
