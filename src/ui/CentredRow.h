#pragma once

#include "engine/ui/UiWidget.h"

namespace Mirewick {

/// Lays its shown children side by side at their own sizes, centred both ways, with `spacing`
/// between them: a price row stays centred whether it shows one currency or two, a row of
/// rewards whether it holds one or four. Lets presses through.
class CentredRow : public Engine::UiWidget {
public:
    explicit CentredRow(Engine::UiLayout layout, float spacing = 0.0f);

    float Spacing() const { return _spacing; }

protected:
    bool PlaceChild(std::size_t index, Engine::UiWidget& child, Engine::Rect own, Engine::Rect& out) override;

private:
    float _spacing;
};

}  // namespace Mirewick
