#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buildings/PanelObjectInfoTab.h"
#include "core/Tr.h"
#include "engine/Channel.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiText;
class UiTextInput;
}  // namespace Engine

namespace Mirewick {
class ButtonTapHold;
class IRuntimeTimerController;
class ListingObjUITimer;
}  // namespace Mirewick

namespace Mirewick::World {

class BankDepositController;

/// The bank tab of the object info panel. An empty bank offers a number pad: the amount typed
/// is held to the level's maximum and the player's Pebbles, the description reads "500 x 8%"
/// and the profit "+40", and the confirm button makes the deposit. A running deposit shows
/// "On Deposit", what it pays back and the time to its claim; once that has passed the tab
/// reads "Claim Deposit" and the claim button pays it out.
class BankDepositUITab : public PanelObjectInfoTab {
public:
    static constexpr const char* ON_DEPOSIT_STRING = TrMark("On Deposit");
    static constexpr const char* CLAIM_STRING = TrMark("Claim Deposit");
    static constexpr const char* MULTIPLY_STRING = " x ";
    static constexpr const char* PLUS_STRING = "+";
    static constexpr const char* PERCENT_STRING = "%";
    static constexpr std::size_t MAX_STRING_TO_INT_LENGTH = 8;
    static constexpr int PERCENT_PROFIT_MULTIPLY = 100;

    struct Authored {
        Engine::SceneObject* tab = nullptr;
        Engine::UiText* descText = nullptr;
        Engine::UiText* profitText = nullptr;
        ListingObjUITimer* timerUI = nullptr;
        Engine::UiTextInput* inputFieldPebblesAmount = nullptr;
        Engine::UiButton* claimButton = nullptr;
        Engine::UiButton* confirmButton = nullptr;
        /// Button i types digit i.
        std::vector<Engine::UiButton*> numbButtons;
        ButtonTapHold* backspaceButton = nullptr;
        /// The pad's parent: shown only while an amount can be typed.
        Engine::SceneObject* numberPad = nullptr;
        /// The level's terms: "Up to 2000 Pebbles for 1 day".
        Engine::UiText* termText = nullptr;
    };

    explicit BankDepositUITab(Authored authored);
    ~BankDepositUITab() override;

    void SetActiveTab(bool state) override;
    void SetBankDepositData(BankDepositController* controller);

    void TypeDigit(int digit);
    /// Reads the typed text as an amount, held to the caps, and shows its profit.
    void UpdateAmount();
    void RemoveLastCharacter();
    void ClearText();
    void Confirm();
    void Claim();
    /// The runtime tick.
    void UpdateTimer(int second);

    bool IsActive() const { return isActive; }
    std::int32_t CurrentAmount() const { return currentAmount; }
    BankDepositController* Controller() const { return currentBankDeposit; }

private:
    void BuildElements();
    bool IsRunning() const;
    std::string Text() const;
    void SetText(const std::string& text);

    Authored _a;
    IRuntimeTimerController* _timerController = nullptr;
    BankDepositController* currentBankDeposit = nullptr;
    std::string tempRemovedText;
    std::int32_t currentAmount = 0;
    bool isActive = false;
    std::vector<Engine::Subscription> _actions;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Engine::Subscription _runtimeTick;
};

}  // namespace Mirewick::World
