#pragma once

#include "engine/Math.h"

namespace Engine {
class UiImage;
}

namespace Mirewick::ShopIconFitting {

/// The size an icon of `nativeSize` is shown at: grown in 10 % steps until it reaches the
/// minimum in both directions, then shrunk in 10 % steps until it fits the maximum, keeping its
/// proportions (when the two bounds disagree the maximum wins). A picture without a size stays
/// as it is.
Engine::Vec2 FittedSize(Engine::Vec2 minSize, Engine::Vec2 maxSize, Engine::Vec2 nativeSize);

/// Gives the image the fitted size of its sprite.
void FitImage(Engine::Vec2 minSize, Engine::Vec2 maxSize, Engine::UiImage& image);

}  // namespace Mirewick::ShopIconFitting
