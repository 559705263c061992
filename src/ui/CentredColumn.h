#pragma once

#include "engine/ui/UiStack.h"

namespace Mirewick {

/// Lays its shown children one under the other at their own heights, each centred across, the
/// whole stack centred top to bottom: a `CentredRow` stood on its end. Lets presses through.
class CentredColumn : public Engine::UiStack {
public:
    CentredColumn(Engine::UiLayout layout, float spacing) : UiStack(layout, Axis::Vertical, spacing) {}
};

}  // namespace Mirewick
