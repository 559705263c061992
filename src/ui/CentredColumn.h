#pragma once

#include "ui/CentredRow.h"

namespace Mirewick {

/// Lays its shown children one under the other at their own heights, each centred across, the
/// whole stack centred top to bottom: a `CentredRow` stood on its end. Lets presses through.
class CentredColumn : public CentredRow {
public:
    CentredColumn(Engine::UiLayout layout, float spacing) : CentredRow(layout, spacing, true) {}
};

}  // namespace Mirewick
