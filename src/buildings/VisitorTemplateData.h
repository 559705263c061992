#pragma once

#include <string>

#include "engine/Math.h"

namespace Mirewick {

/// How one visitor slot's frog figure looks on a building or decoration: the picture (relative
/// to the assets folder) and where it sits relative to its owner.
struct VisitorTemplateData {
    std::string FrogSprite;
    Engine::Vec3 LocalPosition;
};

}  // namespace Mirewick
