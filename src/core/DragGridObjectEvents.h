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
    static inline Engine::SingleHandler<void(Engine::Vec2, const SO_BuildingGeneralData*, int)>
        SetEditingBuilding;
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
    /// The apply button is enabled only while this holds for the object being edited (asked every
    /// frame); until one is given, or after the panel closes, it is always enabled.
    static inline Engine::SingleHandler<void(std::function<bool(GridObject*)>)> SetApplyButtonCondition;
    /// Hides the object being edited (and greys out the adding button) or shows it again; a
    /// hidden object stays where it is and is not dragged.
    static inline Engine::SingleHandler<void(bool)> SetEditedObjectShown;
    /// Moves the object being edited onto the nearest cells where its whole footprint is free
    /// (where it stands, if it fits there), without the camera; false when nothing fits.
    static inline Engine::SingleHandler<bool()> MoveToFreeCells;
    /// The object being edited, or null while the panel is closed.
    static inline Engine::SingleHandler<GridObject*()> GetEditedObject;
};

}  // namespace Mirewick::World
