/*
 * Drives the bank tab: it turns typed digits into a capped amount, previews the profit and passes
 * deposits and claims to the `BankDepositController`. `BuildElements` redraws the tab from the
 * controller's state when a bank is set, a deposit is made or a claim is paid. In between,
 * `UpdateAmount` keeps the text, amount and preview in step for an empty bank, and `UpdateTimer`
 * follows a running deposit. The editing methods do nothing while a deposit runs, and each widget
 * may be absent.
 */
#include "buildings/BankDepositUITab.h"

#include <cmath>
#include <utility>

#include "buildings/BankDepositController.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"
#include "persistence/PlayerWallet.h"
#include "shop/ListingObjUITimer.h"
#include "time/IRuntimeTimerController.h"
#include "ui/ButtonTapHold.h"

namespace Mirewick::World {

namespace {

/// The percentage as players read it: 0.08 → "8", 0.125 → "12.5".
std::string Percent(float fraction) {
    // Rounding to two decimals hides the float's error: 0.08 comes out as 8, not 7.999999.
    const double percent =
        std::round(double(fraction) * BankDepositUITab::PERCENT_PROFIT_MULTIPLY * 100.0) / 100.0;
    std::string text = std::to_string(percent);
    // The dot stops the stripping, so whole tens survive: "10.000000" becomes "10." and then "10".
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

// The subscriptions capture `this` and are held in members, so they last no longer than the tab.
// The tab starts hidden until `SetActiveTab` shows it.
BankDepositUITab::BankDepositUITab(Authored authored)
    : _a(std::move(authored)), _timerController(StaticInterface::RuntimeTimerController) {
    if (_a.claimButton) {
        _actions.push_back(_a.claimButton->OnClick.Subscribe([this] { Claim(); }));
    }
    if (_a.confirmButton) {
        _actions.push_back(_a.confirmButton->OnClick.Subscribe([this] { Confirm(); }));
    }
    // The index is the digit, so a null entry only leaves out that key and does not shift the
    // others.
    for (std::size_t i = 0; i < _a.numbButtons.size(); ++i) {
        if (Engine::UiButton* button = _a.numbButtons[i]) {
            _actions.push_back(button->OnClick.Subscribe([this, i] { TypeDigit(int(i)); }));
        }
    }
    if (_a.backspaceButton) {
        // The button may outlive the tab while the scene is torn down: its actions check first.
        std::weak_ptr<bool> alive = _alive;
        _a.backspaceButton->TapAction = [this, alive] {
            if (!alive.expired()) {
                RemoveLastCharacter();
            }
        };
        _a.backspaceButton->HoldAction = [this, alive] {
            if (!alive.expired()) {
                ClearText();
            }
        };
    }
    // The text passed along is ignored because `UpdateAmount` reads the field itself.
    if (_a.inputFieldPebblesAmount) {
        _actions.push_back(
            _a.inputFieldPebblesAmount->OnEndEdit.Subscribe([this](const std::string&) { UpdateAmount(); }));
    }
    _runtimeTick =
        StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int second) { UpdateTimer(second); });
    if (_a.tab) {
        _a.tab->SetActive(false);
    }
}

BankDepositUITab::~BankDepositUITab() = default;

// Stays true after the claim date, until the deposit is paid out; use `IsClaimable` to tell the
// two apart.
bool BankDepositUITab::IsRunning() const {
    return currentBankDeposit && currentBankDeposit->IsProcess();
}

// Falls back to the stored copy when there is no input field, so the number pad works without one.
std::string BankDepositUITab::Text() const {
    return _a.inputFieldPebblesAmount ? _a.inputFieldPebblesAmount->Text() : tempRemovedText;
}

void BankDepositUITab::SetText(const std::string& text) {
    tempRemovedText = text;
    if (_a.inputFieldPebblesAmount) {
        _a.inputFieldPebblesAmount->SetTextWithoutNotify(text);
    }
}

// Ticks are ignored while the tab is hidden, so showing it refreshes the timer at once. `isActive`
// has to be set first or that refresh would be ignored too.
void BankDepositUITab::SetActiveTab(bool state) {
    isActive = state;
    if (_a.tab) {
        _a.tab->SetActive(state);
    }
    if (state && _timerController) {
        UpdateTimer(_timerController->CurrentRuntime_Second());
    }
}

// The tab keeps a plain pointer and reads it on later ticks, so the controller must stay alive
// while it is set. Null is allowed: the tab then shows an empty bank whose keys do nothing.
void BankDepositUITab::SetBankDepositData(BankDepositController* controller) {
    currentBankDeposit = controller;
    BuildElements();
}

void BankDepositUITab::BuildElements() {
    currentAmount = 0;
    const bool running = IsRunning();
    if (running) {
        if (_a.descText) {
            _a.descText->SetText(Tr(ON_DEPOSIT_STRING));
        }
        if (_a.profitText) {
            _a.profitText->SetText(std::to_string(currentBankDeposit->SavedTotalProfit()));
        }
        if (_a.timerUI) {
            _a.timerUI->SetFullTimeProgress(float(currentBankDeposit->DepositClaimFullTime()));
            _a.timerUI->InitializeTimer(float(currentBankDeposit->ClaimDepositRuntime()));
            _a.timerUI->Object().SetActive(!currentBankDeposit->IsClaimable());
        }
    } else {
        if (_a.descText) {
            _a.descText->SetText("");
        }
        if (_a.profitText) {
            _a.profitText->SetText("");
        }
        if (_a.timerUI) {
            _a.timerUI->Object().SetActive(false);
        }
    }
    if (_a.confirmButton) {
        _a.confirmButton->SetVisible(!running);
    }
    if (_a.inputFieldPebblesAmount) {
        _a.inputFieldPebblesAmount->SetVisible(!running);
    }
    if (_a.numberPad) {
        _a.numberPad->SetActive(!running);
    }
    if (_a.claimButton) {
        // `running` is tested first because it also proves that the controller is not null.
        _a.claimButton->SetVisible(running && currentBankDeposit->IsClaimable());
    }
    if (_a.termText) {
        // The singular is used for exactly 1 day. Both forms are marked as whole sentences, so
        // each can be translated separately.
        _a.termText->SetText(currentBankDeposit
                                 ? TrFormat(currentBankDeposit->ClaimDays() == 1
                                                ? TrMark("Up to {0} Pebbles for {1} day")
                                                : TrMark("Up to {0} Pebbles for {1} days"),
                                            {std::to_string(currentBankDeposit->MaxDepositPebbles()),
                                             std::to_string(currentBankDeposit->ClaimDays())})
                                 : std::string());
    }
    SetText("");
    // Comes last so that, on a visible tab, a deposit already due replaces the "On Deposit" text
    // without waiting for the next tick.
    if (_timerController) {
        UpdateTimer(_timerController->CurrentRuntime_Second());
    }
}

void BankDepositUITab::UpdateTimer(int second) {
    if (!isActive || !IsRunning()) {
        return;
    }
    // Either the calendar or the runtime second ends the countdown, but the button follows the
    // calendar alone, as `ClaimDeposit` does. After the clock is set back, the countdown can end
    // while the button stays hidden.
    if (currentBankDeposit->IsClaimable() || currentBankDeposit->ClaimDepositRuntime() < double(second)) {
        if (_a.descText) {
            _a.descText->SetText(Tr(CLAIM_STRING));
        }
        if (_a.profitText) {
            _a.profitText->SetText(std::to_string(currentBankDeposit->SavedTotalProfit()));
        }
        if (_a.timerUI) {
            _a.timerUI->Object().SetActive(false);
        }
        if (_a.claimButton) {
            _a.claimButton->SetVisible(currentBankDeposit->IsClaimable());
        }
        return;
    }
    if (_a.timerUI) {
        _a.timerUI->SetTimer(float(second), true);
    }
}

void BankDepositUITab::TypeDigit(int digit) {
    if (!currentBankDeposit || IsRunning() || digit < 0 || digit > 9) {
        return;
    }
    // Appends to the text and parses it again, which also removes leading zeros: "0" and then 5
    // gives "05", shown as "5".
    SetText(Text() + char('0' + digit));
    UpdateAmount();
}

void BankDepositUITab::UpdateAmount() {
    if (!currentBankDeposit || IsRunning()) {
        return;
    }
    // Only digits count: whatever else reached the field is dropped.
    std::string digits;
    for (char c : Text()) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    const std::int32_t maximum = currentBankDeposit->MaxDepositPebbles();
    std::int64_t amount = 0;
    // Up to eight digits, at most 99999999, are parsed. A longer text counts as the maximum, which
    // keeps `stoll` from throwing on a number too large for it.
    if (digits.size() > MAX_STRING_TO_INT_LENGTH) {
        amount = maximum;
    } else if (!digits.empty()) {
        amount = std::stoll(digits);
    }
    // The smaller cap wins: typing 900 with a maximum of 2000 and 350 Pebbles in the wallet gives
    // 350. The last step keeps the amount from going below zero.
    amount = std::min<std::int64_t>(amount, maximum);
    amount = std::min<std::int64_t>(amount, PlayerWallet::PlayerPebbles());
    amount = std::max<std::int64_t>(amount, 0);
    currentAmount = std::int32_t(amount);
    const float profit = currentBankDeposit->DepositProfit();
    if (_a.descText) {
        _a.descText->SetText(std::to_string(currentAmount) + MULTIPLY_STRING + Percent(profit) +
                             PERCENT_STRING);
    }
    // Uses the same `TotalFor` as the deposit itself, so the preview rounds as the payout does:
    // 500 at 8% gives 540 - 500, shown as "+40".
    if (_a.profitText) {
        _a.profitText->SetText(
            PLUS_STRING +
            std::to_string(BankDepositController::TotalFor(currentAmount, profit) - currentAmount));
    }
    // Writes the capped amount back, so the field shows what would be deposited. An empty text
    // stays empty and does not turn into "0".
    SetText(digits.empty() ? std::string() : std::to_string(currentAmount));
}

void BankDepositUITab::RemoveLastCharacter() {
    if (!currentBankDeposit || IsRunning()) {
        return;
    }
    // Works on the text as last rewritten: if 900 was capped to 350, one backspace leaves 35.
    std::string text = Text();
    if (!text.empty()) {
        text.pop_back();
    }
    SetText(text);
    UpdateAmount();
}

void BankDepositUITab::ClearText() {
    if (!currentBankDeposit || IsRunning()) {
        return;
    }
    SetText("");
    UpdateAmount();
}

void BankDepositUITab::Confirm() {
    if (!currentBankDeposit || IsRunning()) {
        return;
    }
    // The controller checks the amount against the wallet again, as Pebbles may have been spent
    // since it was typed. If it refuses, the tab keeps the typed amount.
    if (currentBankDeposit->IsSuccesToDeposit(currentAmount)) {
        BuildElements();
    }
}

void BankDepositUITab::Claim() {
    if (currentBankDeposit && currentBankDeposit->ClaimDeposit()) {
        BuildElements();
    }
}

}  // namespace Mirewick::World
