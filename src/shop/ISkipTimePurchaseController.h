#pragma once

#include <functional>

#include "engine/DateTime.h"

namespace Mirewick {

/// The prompt that shortens a wait, reached through `StaticInterface::SkipTimePurchaseController`.
/// Construction sites and crafting open it with their finish date; the action receives the new
/// finish date when the player paid or watched an ad, and is never called otherwise.
class ISkipTimePurchaseController {
public:
    virtual ~ISkipTimePurchaseController() = default;
    virtual void ShowPrompt(Engine::DateTime finishTime,
                            std::function<void(Engine::DateTime)> OnPurchaseSkipTime) = 0;
};

}  // namespace Mirewick
