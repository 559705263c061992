#pragma once

#include <string>

#include "engine/Component.h"

namespace Engine {
class UiText;
}

namespace Mirewick {

/// One line of the upgrade prompt: what changes ("Income Pebbles: ") and how ("12(+6)"). Lines
/// are pooled by the prompt; an active line is in use.
class UpgradeBuildingInfoSlotUI : public Engine::Component {
public:
    UpgradeBuildingInfoSlotUI() = default;
    UpgradeBuildingInfoSlotUI(Engine::UiText* txtTitle, Engine::UiText* txtAmount)
        : _txtTitle(txtTitle), _txtAmount(txtAmount) {}

    bool IsActive() const { return isActive; }
    void SetActive(bool state);
    void SetTitle(const std::string& title);
    void SetIncreaseAmount(const std::string& amount);

    Engine::UiText* Title() const { return _txtTitle; }
    Engine::UiText* Amount() const { return _txtAmount; }

private:
    Engine::UiText* _txtTitle = nullptr;
    Engine::UiText* _txtAmount = nullptr;
    bool isActive = false;
};

}  // namespace Mirewick
