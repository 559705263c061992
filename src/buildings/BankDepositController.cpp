/*
 * Runs one bank's deposit from payment to payout. `StartInitialize` takes the level's terms and
 * resumes a saved deposit, `IsSuccesToDeposit` starts a new one, and both turn the claim date into
 * a runtime second and attach the per-second check. That check shows the indicator once and then
 * stops, while `ClaimDeposit` relies on the calendar date alone. `isProcess` ties these together:
 * it is true from the start or resumption of a deposit until it is claimed.
 */
#include "buildings/BankDepositController.h"

#include <cmath>
#include <limits>
#include <utility>

#include "buildings/BankDepositData.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/SceneObject.h"
#include "persistence/PaymentCurrency.h"
#include "persistence/PlayerWallet.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick::World {

// Restores only the saved values. `isProcess` stays false until `StartInitialize` has a ready
// clock, so a restored deposit cannot be claimed before that.
BankDepositController::BankDepositController(std::string buildingUniqueID, std::int32_t totalProfit,
                                             std::int64_t claimTicks)
    : _buildingUniqueID(std::move(buildingUniqueID)),
      _timerController(StaticInterface::RuntimeTimerController) {
    if (totalProfit > 0) {
        claimDepositDate = Engine::DateTime(claimTicks);
        savedTotalProfit = totalProfit;
    }
}

BankDepositController::~BankDepositController() {
    _secondCheck.Leave();
    // The indicator was made for this controller; the bank standing again makes a new one.
    if (claimIndicator) {
        claimIndicator->Destroy();
    }
}

// Looks the clock up again while it is still null, so a controller may be built before the clock
// is registered. Callers must still handle null.
IRuntimeTimerController* BankDepositController::Clock() const {
    if (!_timerController) {
        _timerController = StaticInterface::RuntimeTimerController;
    }
    return _timerController;
}

std::int32_t BankDepositController::TotalFor(std::int32_t amount, float profit) {
    // The authored rate is a decimal fraction that a float only nears (0.08 is stored as
    // 0.0799999982): taken as written, 8 % of 500 is 40, not 39.
    const double rate = std::round(double(profit) * 1e6) / 1e6;
    // Only the profit is rounded down: 99 at 0.1 earns 9.9, so 9 is added and 108 is paid back.
    const double total = double(amount) + std::floor(rate * double(amount));
    constexpr double MAX = double(std::numeric_limits<std::int32_t>::max());
    // The limit is tested while the total is still a double, since converting a value out of range
    // to `int32_t` is undefined.
    return total >= MAX ? std::numeric_limits<std::int32_t>::max() : std::int32_t(total);
}

void BankDepositController::AttachCheck() {
    _secondCheck =
        StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int second) { OnSecondUpdate(second); });
}

// `depositData` is read only before the wait, so the reference is not needed afterwards. The wait
// captures `this`, so the controller must outlive the routine.
Engine::Routine BankDepositController::StartInitialize(const BankDepositData& depositData) {
    _depositProfit = depositData.ProfitPercent;
    _maxDepositPebbles = depositData.MaxDepositPebbles;
    _longDepositClaimInDay = depositData.ClaimLongDay;
    co_await Engine::WaitUntil{[this] { return Clock() && Clock()->IsInitializeData(); }};
    if (savedTotalProfit <= 0) {
        isProcess = false;
        co_return;
    }
    isProcess = true;
    IRuntimeTimerController* clock = Clock();
    // With runtime second 100 and an hour to go, this gives 3700. A date that passed 50 seconds
    // ago gives 50, so the next check shows the indicator at once.
    claimDepositDateRuntime =
        double(clock->CurrentRuntime_Second()) + claimDepositDate.SecondsSince(clock->CurrentTime_DateTime());
    AttachCheck();
}

void BankDepositController::OnSecondUpdate(int second) {
    if (isProcess && claimDepositDateRuntime < double(second)) {
        OnClaimedTime();
    }
}

void BankDepositController::OnClaimedTime() {
    if (claimIndicator) {
        claimIndicator->SetActive(true);
    }
    _secondCheck.Leave();
}

bool BankDepositController::IsClaimable() const {
    IRuntimeTimerController* clock = Clock();
    return isProcess && clock && clock->CurrentTime_DateTime() >= claimDepositDate;
}

bool BankDepositController::IsSuccesToDeposit(std::int32_t pebblesAmount) {
    IRuntimeTimerController* clock = Clock();
    if (pebblesAmount <= 0 || isProcess || pebblesAmount > _maxDepositPebbles ||
        PlayerWallet::PlayerPebbles() < pebblesAmount || !clock) {
        return false;
    }
    // Payment is the last step that can fail. The deposit's fields change only after it succeeds,
    // so a refusal leaves them as they were.
    const PaymentCurrency payment{PaymentCurrency::Currency_ID::Pebbles, pebblesAmount};
    if (!PlayerWallet::IsPurchasePayment({&payment, 1})) {
        return false;
    }
    savedTotalProfit = TotalFor(pebblesAmount, _depositProfit);
    claimDepositDate = clock->CurrentTime_DateTime().AddSeconds(DepositClaimFullTime());
    claimDepositDateRuntime =
        double(clock->CurrentRuntime_Second()) + claimDepositDate.SecondsSince(clock->CurrentTime_DateTime());
    // The total, date and flag are all set before the callback, so whoever saves from it sees the
    // complete deposit.
    isProcess = true;
    if (OnStartDeposit) {
        OnStartDeposit();
    }
    AttachCheck();
    return true;
}

bool BankDepositController::ClaimDeposit() {
    if (!IsClaimable()) {
        return false;
    }
    // Copies the total into the payout before it is cleared. With `isProcess` false afterwards, a
    // second claim is refused, and the callback finds an empty bank.
    const PaymentCurrency payout{PaymentCurrency::Currency_ID::Pebbles, savedTotalProfit};
    PlayerWallet::PlayerIncome({&payout, 1});
    isProcess = false;
    savedTotalProfit = 0;
    _secondCheck.Leave();
    if (claimIndicator) {
        claimIndicator->SetActive(false);
    }
    if (OnDepositCollected) {
        OnDepositCollected();
    }
    return true;
}

void BankDepositController::SetDepositEventCallbacks(Callback onStartDeposit, Callback onDepositCollected) {
    OnStartDeposit = std::move(onStartDeposit);
    OnDepositCollected = std::move(onDepositCollected);
}

void BankDepositController::SetIndicator(Engine::SceneObject* indicator) {
    claimIndicator = indicator;
}

// Dropping the callbacks keeps the controller from calling into a bank that has left. The total,
// date and `isProcess` are not touched.
void BankDepositController::DeactiveController() {
    _secondCheck.Leave();
    OnStartDeposit = nullptr;
    OnDepositCollected = nullptr;
    if (claimIndicator) {
        claimIndicator->SetActive(false);
    }
}

}  // namespace Mirewick::World
