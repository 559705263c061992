#pragma once

#include "engine/ui/UiWidget.h"

namespace Mirewick {

/// Lays its shown children one under the other at their own sizes, each centred across, the
/// whole stack centred top to bottom; the column's counterpart of `CentredRow`. Lets presses
/// through.
class CentredColumn : public Engine::UiWidget {
public:
    CentredColumn(Engine::UiLayout layout, float spacing);

protected:
    bool PlaceChild(std::size_t index, Engine::UiWidget& child, Engine::Rect own, Engine::Rect& out) override;

private:
    float _spacing;
};

}  // namespace Mirewick
