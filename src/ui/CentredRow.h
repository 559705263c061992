#pragma once

#include "engine/ui/UiWidget.h"

namespace Mirewick {

/// Lays its shown children side by side at their own widths, centred, so that a row keeps its
/// balance whether it holds one button or four. Lets presses through.
class CentredRow : public Engine::UiWidget {
public:
    CentredRow(Engine::UiLayout layout, float spacing) : CentredRow(layout, spacing, false) {}

protected:
    /// One under the other instead, when `stacked` (`CentredColumn`).
    CentredRow(Engine::UiLayout layout, float spacing, bool stacked);

    bool PlaceChild(std::size_t index, Engine::UiWidget& child, Engine::Rect own, Engine::Rect& out) override;

private:
    float _spacing;
    bool _stacked;
};

}  // namespace Mirewick
