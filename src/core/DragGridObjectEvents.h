#pragma once

#include "core/ChannelTypes.h"

namespace Mirewick::World {

/// Configures the drag-and-place panel of edit mode; its controller installs the handlers on
/// creation.
class DragGridObjectEvents {
public:
    static inline Engine::SingleHandler<void()> ClosePanel;
    static inline Engine::SingleHandler<void(const std::vector<PaymentCurrency>&)> SetStringPrice;
    /// Start position, building variant, level.
    static inline Engine::SingleHandler<void(Engine::Vec2, const SO_BuildingGeneralData*, int)> SetEditingBuilding;
    /// Start position, object to drag.
    static inline Engine::SingleHandler<void(Engine::Vec2, GridObject*)> SetGridObject;
    /// Position, also move the camera.
    static inline Engine::SingleHandler<void(Engine::Vec2, bool)> SetPosition;
    static inline Engine::SingleHandler<void(std::function<void(GridObject*)>)> SetAddingObjectAction;
    static inline Engine::SingleHandler<void(Callback)> SetApplyButtonAction;
    static inline Engine::SingleHandler<void(Callback)> SetCancelButtonAction;
    static inline Engine::SingleHandler<void(Callback)> SetCloseButtonAction;
    /// Called with the object when placed; the second callback on cancel.
    static inline Engine::SingleHandler<void(std::function<void(GridObject*)>, Callback)> SetModifyObject;
    static inline Engine::SingleHandler<void()> HideCloseButton;
};

}  // namespace Mirewick::World
