/*
 * Holds static slots through which code reaches the pond drawing surface without a pointer to it.
 * The slots are shared by the whole program and stay empty until a handler is assigned.
 */
#pragma once

#include "core/ChannelTypes.h"
#include "ponds/LandscapingDrawBuilder.h"

namespace Mirewick::World {

/// Configures the pond drawing surface; installed by `LandscapingDrawBuilder` when it
/// initialises.
class LandscapingBuilderEvents {
public:
    static inline Engine::SingleHandler<void()> ClosePanel;
    /// Starts drawing.
    static inline Engine::SingleHandler<void()> SetEditingLandscaping;
    static inline Engine::SingleHandler<void(const std::vector<PaymentCurrency>&)> SetStringPrice;
    // `DrawMode` is nested in the builder, so a forward declaration would not do and this header
    // includes the full class.
    static inline Engine::SingleHandler<void(std::function<void(IBaseGround*, LandscapingDrawBuilder::DrawMode)>)>
        SetOnDrawAction;
    static inline Engine::SingleHandler<void(Callback)> SetApplyButtonAction;
    static inline Engine::SingleHandler<void(Callback)> SetDestroyTileAction;
    static inline Engine::SingleHandler<void(Callback)> SetCloseButtonAction;
    static inline Engine::SingleHandler<void()> HideCloseButton;
};

}  // namespace Mirewick::World
