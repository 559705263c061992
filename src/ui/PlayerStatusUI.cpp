/*
 * Ties one number label to the event channels of a single counter. Initialize picks the channels
 * by currencyId, and every amount they send replaces the label's text through SetUIText.
 */
#include "ui/PlayerStatusUI.h"

#include <string>

#include "core/StaticEventsManager.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

void PlayerStatusUI::Initialize() {
    // Dropping the old subscriptions first keeps a repeated call from handling each amount twice.
    _subscriptions.clear();
    auto follow = [this](Engine::EventList<int>& channel) {
        _subscriptions.push_back(channel.Subscribe([this](int amount) { SetUIText(amount); }));
    };
    switch (currencyId) {
        case Showing_Status_ID::Pebbles:
            follow(StaticEventsManager::OnPlayerPebblesInitialize);
            follow(StaticEventsManager::OnPlayerPebblesUpdate);
            break;
        case Showing_Status_ID::ShinnyPebbles:
            follow(StaticEventsManager::OnPlayerShinyPebblesInitialize);
            follow(StaticEventsManager::OnPlayerShinyPebblesUpdate);
            break;
        case Showing_Status_ID::FrogPopulation:
            follow(StaticEventsManager::OnPopulationsFrogUpdate);
            break;
        case Showing_Status_ID::None:
            break;
    }
}

void PlayerStatusUI::SetUIText(int amount) {
    // A counter made without a label ignores the amounts it receives.
    if (_uiText) {
        _uiText->SetText(std::to_string(amount));
    }
}

}  // namespace Mirewick
