/*
 * Stores each bank's deposit as two preference entries and rebuilds a controller from them.
 * Initialize puts Save and Load behind the static channels, so starting or claiming a deposit
 * writes it and a lookup by ID reads it back. It also routes the deposit effect to the bank it is
 * set on. Until Initialize has run, and again after Clear, those channels hold no handler from
 * here.
 */
#include "buildings/PlayerBankDepositSaveData.h"

#include "buildings/BankDepositController.h"
#include "buildings/BuildingBank.h"
#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "engine/Log.h"
#include "persistence/SaveKey.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick::World {

std::string PlayerBankDepositSaveData::TotalProfitKey(const std::string& uniqueID) {
    return SaveKey::Format(INT_TOTAL_PROFIT_SAVED_DATA_KEY_INDEXES, {std::string_view(uniqueID)});
}

std::string PlayerBankDepositSaveData::ClaimTimeKey(const std::string& uniqueID) {
    return SaveKey::Format(STR_CLAIM_DEPOSIT_TIME_LEFT_DATA_KEY_INDEXES, {std::string_view(uniqueID)});
}

void PlayerBankDepositSaveData::Initialize() {
    OnStartDeposit = [](const BankDepositController& c) { Save(c); };
    OnDepositClaimed = [](const BankDepositController& c) { Save(c); };
    GetBankBuildingSaveData = [](const std::string& id) { return Load(id); };
    BuildingUniqueFunctionEffectAction::SetDepositController = [](IUniqueFunctionBuilding& building,
                                                                  const BankDepositData& depositData,
                                                                  const std::string& indicator) {
        // The effect arrives with only the general building interface, so the cast finds out
        // whether it is a bank; another kind of building is logged and left unchanged.
        if (auto* bank = dynamic_cast<BuildingBank*>(&building)) {
            bank->SetDepositController(depositData, indicator);
        } else {
            Engine::Log::Error("A bank deposit effect is set on a building that is not a bank: " +
                               building.BuildingUniqueID());
        }
    };
}

// Has to reset the same four handlers that Initialize sets, including the one that belongs to the
// effect action.
void PlayerBankDepositSaveData::Clear() {
    OnStartDeposit = nullptr;
    OnDepositClaimed = nullptr;
    GetBankBuildingSaveData = nullptr;
    BuildingUniqueFunctionEffectAction::SetDepositController = nullptr;
}

// Starting and claiming share this path: whatever the controller holds at the moment of the call
// replaces both entries, so its state must be updated before the channel is invoked.
void PlayerBankDepositSaveData::Save(const BankDepositController& controller) {
    const std::string& id = controller.BuildingUniqueID();
    StaticJsonPrefs::SetInt(TotalProfitKey(id), controller.SavedTotalProfit());
    StaticJsonPrefs::SetString(ClaimTimeKey(id), SaveKey::TicksText(controller.ClaimDepositDate().Ticks()));
    StaticJsonPrefs::SaveCachedData();
}

std::unique_ptr<BankDepositController> PlayerBankDepositSaveData::Load(const std::string& uniqueID) {
    const std::int32_t total = StaticJsonPrefs::GetInt(TotalProfitKey(uniqueID), 0);
    const std::string claim = StaticJsonPrefs::GetString(ClaimTimeKey(uniqueID), "");
    std::int64_t ticks = 0;
    if (!claim.empty()) {
        // Negative ticks are refused like unparsable text, and ticks then stays 0. With a total of
        // 500 and the claim text "abc", a warning is logged and the controller gets 500 and 0.
        // With a total of 0 there is nothing to claim, so no warning is given.
        if (auto parsed = SaveKey::ParseTicks(claim); parsed && *parsed >= 0) {
            ticks = *parsed;
        } else if (total > 0) {
            Engine::Log::Warning("Unreadable claim date \"" + claim + "\" of the deposit in bank " +
                                 uniqueID + "; it can be claimed at once");
        }
    }
    return std::make_unique<BankDepositController>(uniqueID, total, ticks);
}

}  // namespace Mirewick::World
