/*
 * Fills and shows one pooled line, keeping its in-use flag in step with the scene object's
 * visibility; a missing text field is skipped.
 */
#include "buildings/UpgradeBuildingInfoSlotUI.h"

#include "engine/SceneObject.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

void UpgradeBuildingInfoSlotUI::SetActive(bool state) {
    isActive = state;
    Object().SetActive(state);
}

void UpgradeBuildingInfoSlotUI::SetTitle(const std::string& title) {
    if (_txtTitle) {
        _txtTitle->SetText(title);
    }
}

void UpgradeBuildingInfoSlotUI::SetIncreaseAmount(const std::string& amount) {
    if (_txtAmount) {
        _txtAmount->SetText(amount);
    }
}

}  // namespace Mirewick
