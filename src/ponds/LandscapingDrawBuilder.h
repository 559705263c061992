#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace Mirewick::World {

/// The drawing surface of pond landscaping: the player paints pond tiles cell by cell.
class LandscapingDrawBuilder : public Engine::Component {
public:
    enum class DrawMode : std::int32_t { Drawing = 0, CancelSelected = 1 };
};

}  // namespace Mirewick::World
