#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Channel.h"

namespace Mirewick::World {

class BankDepositController;

/// Where banks keep their deposits: two values per bank in the save store, under the bank's
/// unique ID — what it will pay back (0 for none) and the claim date as date ticks. Installed
/// when the scene is created, before any bank stands.
class PlayerBankDepositSaveData {
public:
    static constexpr const char* INT_TOTAL_PROFIT_SAVED_DATA_KEY_INDEXES =
        "Player_Bank_Total_Profit_Data_Key_ID:{0}";
    static constexpr const char* STR_CLAIM_DEPOSIT_TIME_LEFT_DATA_KEY_INDEXES =
        "Player_Bank_Claim_Deposit_Time_Left_Data_Key_ID:{0}";

    PlayerBankDepositSaveData() = delete;

    /// A deposit was made / claimed: the bank's two values are written and the store flushed.
    static inline Engine::SingleHandler<void(const BankDepositController&)> OnStartDeposit;
    static inline Engine::SingleHandler<void(const BankDepositController&)> OnDepositClaimed;
    /// A controller for the bank with this unique ID, holding its saved deposit.
    static inline Engine::SingleHandler<std::unique_ptr<BankDepositController>(const std::string&)>
        GetBankBuildingSaveData;

    /// Installs the three channels above and the bank's answer to its special effect.
    static void Initialize();
    static void Clear();

    static void Save(const BankDepositController& controller);
    /// A claim date that cannot be read is logged and read as long past, so the deposit can be
    /// claimed at once: a damaged save costs the player no Pebbles.
    static std::unique_ptr<BankDepositController> Load(const std::string& uniqueID);

    static std::string TotalProfitKey(const std::string& uniqueID);
    static std::string ClaimTimeKey(const std::string& uniqueID);
};

}  // namespace Mirewick::World
