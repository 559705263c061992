#pragma once

#include <functional>

#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick {
class SO_PlayerItemData;
}

/// One backpack item in the guest panel's chooser: its icon and amount. A tap takes one out of
/// the backpack and, only when that worked, puts it on the mat. Named `GuestChoiceSlot_<item ID>`.
class GuestItemChoiceObj : public Engine::Component {
public:
    static constexpr const char* NAME_PREFIX = "GuestChoiceSlot_";
    static constexpr const char* FREE_NAME = "GuestChoiceSlot";
    /// Written before the amount the backpack holds ("x3").
    static constexpr const char* ITEM_AMOUNT_STR = Mirewick::TrMark("x");

    GuestItemChoiceObj(Engine::UiImage* imgItem, Engine::UiButton* btnChooseItem,
                       Engine::UiText* txtItemAmount, Engine::Vec2 itemImageSize)
        : _imgItem(imgItem),
          _btnChooseItem(btnChooseItem),
          _txtItemAmount(txtItemAmount),
          itemImageSize(itemImageSize) {}

    void SetUpItemChoice(const Mirewick::SO_PlayerItemData* itemData, int itemCount,
                         std::function<void(const Mirewick::SO_PlayerItemData*)> onClicked);
    /// Reads the amount from the backpack again.
    void RefreshItemAmount();
    void Reset();
    const Mirewick::SO_PlayerItemData* CurrentItemData() const { return currentItemData; }

private:
    void ShowAmount(int amount);

    Engine::UiImage* _imgItem;
    Engine::UiButton* _btnChooseItem;
    Engine::UiText* _txtItemAmount;
    Engine::Vec2 itemImageSize;
    const Mirewick::SO_PlayerItemData* currentItemData = nullptr;
    Engine::Subscription _click;
};
