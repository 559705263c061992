#pragma once

#include <cstdint>
#include <string>

#include "core/ChannelTypes.h"
#include "engine/Channel.h"
#include "engine/DateTime.h"
#include "engine/Routine.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class IRuntimeTimerController;
struct BankDepositData;
}  // namespace Mirewick

namespace Mirewick::World {

/// The deposit of one bank: Pebbles locked away for the level's term, paid back with the
/// level's profit once the claim date has come.
///
/// A bank holds one deposit at a time. The amount to pay back is fixed when the deposit is made,
/// so a later level's rates never change it. The claim date is a calendar date: the deposit runs
/// on while the game is closed or the bank is upgraded, and a clock that went back makes the
/// wait longer, never shorter. The runtime second of the claim only decides when the claim
/// indicator appears.
///
/// Empty (`SavedTotalProfit` 0) → Running (a deposit) → Claimable (the indicator shows) → Empty
/// (claimed). Every change is saved by the bank through the two actions.
class BankDepositController {
public:
    static constexpr int DAY_TO_SECOND = 86400;

    /// An empty bank, or (with `totalProfit` above 0) one whose deposit pays back `totalProfit`
    /// at date ticks `claimTicks`.
    BankDepositController(std::string buildingUniqueID, std::int32_t totalProfit, std::int64_t claimTicks);
    ~BankDepositController();
    BankDepositController(const BankDepositController&) = delete;
    BankDepositController& operator=(const BankDepositController&) = delete;

    /// Takes the level's terms, waits for the clock and resumes a saved deposit; a routine run
    /// by the bank.
    Engine::Routine StartInitialize(const BankDepositData& depositData);
    /// Locks `pebblesAmount` away; false (and nothing changes) for 0 or less, above the level's
    /// maximum, above the wallet, or while a deposit runs.
    bool IsSuccesToDeposit(std::int32_t pebblesAmount);
    /// Pays the deposit and its profit back; false before the claim date or without a deposit.
    bool ClaimDeposit();
    /// The claim moment has passed: the indicator shows.
    void OnClaimedTime();
    void SetDepositEventCallbacks(Callback onStartDeposit, Callback onDepositCollected);
    /// The claim indicator over the bank (owned by the controller from now on).
    void SetIndicator(Engine::SceneObject* indicator);
    /// The bank leaves the map: the check stops and the indicator hides; the deposit stays saved.
    void DeactiveController();

    /// The per-second check.
    void OnSecondUpdate(int second);

    const std::string& BuildingUniqueID() const { return _buildingUniqueID; }
    float DepositProfit() const { return _depositProfit; }
    std::int32_t MaxDepositPebbles() const { return _maxDepositPebbles; }
    double DepositClaimFullTime() const { return double(_longDepositClaimInDay) * DAY_TO_SECOND; }
    std::int32_t ClaimDays() const { return _longDepositClaimInDay; }
    Engine::DateTime ClaimDepositDate() const { return claimDepositDate; }
    double ClaimDepositRuntime() const { return claimDepositDateRuntime; }
    std::int32_t SavedTotalProfit() const { return savedTotalProfit; }
    bool IsProcess() const { return isProcess; }
    /// The claim date has come (by the calendar).
    bool IsClaimable() const;
    Engine::SceneObject* Indicator() const { return claimIndicator; }

    /// What a deposit of `amount` pays back at `profit`: the amount and the whole Pebbles of its
    /// profit.
    static std::int32_t TotalFor(std::int32_t amount, float profit);

private:
    IRuntimeTimerController* Clock() const;
    void AttachCheck();

    std::string _buildingUniqueID;
    float _depositProfit = 0.0f;
    std::int32_t _maxDepositPebbles = 0;
    std::int32_t _longDepositClaimInDay = 0;
    mutable IRuntimeTimerController* _timerController = nullptr;
    Engine::DateTime claimDepositDate;
    double claimDepositDateRuntime = 0.0;
    std::int32_t savedTotalProfit = 0;
    Engine::SceneObject* claimIndicator = nullptr;
    Callback OnStartDeposit;
    Callback OnDepositCollected;
    bool isProcess = false;
    Engine::Subscription _secondCheck;
};

}  // namespace Mirewick::World
