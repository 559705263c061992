#pragma once

#include "engine/Math.h"

namespace Engine {
class UiImage;
}

namespace Mirewick {

/// Sizes icons (buildings, items) between a smallest and a largest box without changing their
/// proportions: a small picture grows in 10 % steps until it reaches the minimum, then a large
/// one shrinks in 10 % steps until it fits the maximum. When the maximum is below the minimum,
/// the shrinking wins.
class StaticImageSpriteFitter {
public:
    static constexpr float GROW_STEP = 1.1f;
    static constexpr float SHRINK_STEP = 0.9f;

    /// Sets the image to its sprite's native size, then to the checked size.
    static void FitImageSprite(Engine::Vec2 minSize, Engine::Vec2 maxSize, Engine::UiImage& sr);
    /// The size after the grow step (skipped when `isCheckMinSize`, the minimum being already
    /// checked) and the shrink step (skipped when `isCheckMaxSize`).
    ///
    /// A size with no width or no height cannot grow to any minimum, so it skips the grow step;
    /// sizes and limits that are not finite numbers leave the size as it is.
    static Engine::Vec2 CheckingSize(Engine::Vec2 minSize, Engine::Vec2 maxSize, Engine::Vec2 currentSize,
                                     bool isCheckMaxSize, bool isCheckMinSize);
};

}  // namespace Mirewick
