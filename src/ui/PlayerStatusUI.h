#pragma once

#include <cstdint>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"

namespace Engine {
class UiText;
}

namespace Mirewick {

/// One counter of the status bar: the player's Pebbles, ShinyPebbles or frog population, kept
/// up to date from the channel that announces it. A counter of `None` shows what it was authored
/// with and never changes.
class PlayerStatusUI : public Engine::Component {
public:
    enum class Showing_Status_ID : std::int32_t {
        None = 0,
        Pebbles = 1,
        ShinnyPebbles = 2,
        FrogPopulation = 3,
    };

    PlayerStatusUI() = default;
    PlayerStatusUI(Showing_Status_ID currencyId, Engine::UiText* uiText)
        : currencyId(currencyId), _uiText(uiText) {}

    Showing_Status_ID CurrencyID() const { return currencyId; }

    /// Joins the channels of its counter; runs before any balance is announced.
    void Initialize();
    /// Shows the amount as a plain whole number.
    void SetUIText(int amount);

private:
    Showing_Status_ID currencyId = Showing_Status_ID::None;
    Engine::UiText* _uiText = nullptr;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick
