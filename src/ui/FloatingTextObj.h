#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace Mirewick {

/// A short text that rises and fades over the town or the interface ("+120", "Not Enough
/// Pebbles"). Pooled by `FloatingTextPool`.
class FloatingTextObj : public Engine::Component {
public:
    enum class Text_State : std::int32_t { Normal = 0, Invalid = 1 };
    /// World: the position is in world units. Screen: in screen pixels.
    enum class Position_State : std::int32_t { World = 0, Screen = 1 };
};

}  // namespace Mirewick
