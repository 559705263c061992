#pragma once

#include <functional>
#include <string>

#include "core/TextFormat.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace Engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick {
class ListingObjUI;
}

namespace Mirewick::World {

/// One recipe in the crafting tab: the item it makes, its name, how long it takes and its fee.
/// The whole row is the button that starts the recipe. Rows are pooled by the tab; an active row
/// is in use, and its object is named `CraftingSlot_<item ID>` while it shows a recipe.
class CraftingSlotUI : public Engine::Component {
public:
    static constexpr int DAY_TO_SECOND = int(TextFormat::DAY_TO_SECOND);
    static constexpr int HOURS_TO_SECOND = int(TextFormat::HOURS_TO_SECOND);
    static constexpr int MINUTES_TO_SECOND = int(TextFormat::MINUTES_TO_SECOND);
    static constexpr int MAX_ZERO_HELPER = int(TextFormat::MAX_ZERO_HELPER);
    static constexpr const char* ZERO_STR = TextFormat::ZERO_STR;
    static constexpr const char* SLOT_NAME_PREFIX = "CraftingSlot_";
    static constexpr const char* FREE_SLOT_NAME = "CraftingSlot";

    CraftingSlotUI() = default;
    CraftingSlotUI(Engine::UiButton* btn, Engine::UiImage* imgItemIcon, Engine::UiText* txtItemName,
                   Engine::UiText* txtTimer, ListingObjUI* price)
        : _btn(btn),
          _imgItemIcon(imgItemIcon),
          _txtItemName(txtItemName),
          _txtTimer(txtTimer),
          _price(price) {}

    bool IsActive() const { return isActive; }

    /// Hidden, no action, pressable again, unnamed.
    void ClearElement();
    void SetActive(bool state);
    /// Names the row after the item it makes.
    void SetItemID(const std::string& itemID);
    void SetTitle(const std::string& title);
    void SetIcon(const Engine::Sprite& icon);
    void SetButtonAction(std::function<void()> action);
    void SetLock(bool interactable);
    /// "01 : 30" (hours and minutes above an hour, days and hours above a day).
    void SetTimer(float seconds);
    void SetPrice(int price);
    /// The fee's currency picture.
    void SetPriceIcon(const Engine::Sprite& icon);

    Engine::UiButton* Button() const { return _btn; }
    Engine::UiText* TimerText() const { return _txtTimer; }
    ListingObjUI* Price() const { return _price; }

private:
    Engine::UiButton* _btn = nullptr;
    Engine::UiImage* _imgItemIcon = nullptr;
    Engine::UiText* _txtItemName = nullptr;
    Engine::UiText* _txtTimer = nullptr;
    ListingObjUI* _price = nullptr;
    bool isActive = false;
    Engine::Subscription _action;
};

}  // namespace Mirewick::World
