#pragma once

#include "engine/ui/UiStack.h"

namespace Mirewick {

/// Lays its shown children side by side at their own widths, centred, so that a row keeps its
/// balance whether it holds one button or four. Lets presses through.
class CentredRow : public Engine::UiStack {
public:
    CentredRow(Engine::UiLayout layout, float spacing) : UiStack(layout, Axis::Horizontal, spacing) {}
};

}  // namespace Mirewick
