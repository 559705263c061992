#pragma once

#include <string>
#include <vector>

#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "persistence/PaymentCurrency.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick {

class IPurchasingController;
class ListingObjUI;
class SO_GridShopItem;

/// One building, decoration or pond in a shop list: icon, name, price per currency, how many
/// more may be built, and the locked marker.
///
/// A slot is in one of three states: offered (pressable, priced), at its limit (its name kept,
/// "Max Amount" on its own badge where the price stood, not pressable) or locked (marker shown; a press
/// floats the goal that unlocks it instead of buying). Slots that cannot be bought move to the end of their
/// list, so what the player can buy comes first.
class GridShopSlot : public Engine::Component {
public:
    static constexpr const char* MAX_AMOUNT_MSG = TrMark("Max Amount");
    /// Floats up where a locked slot is tapped: the slot is not dead, only not yet earned.
    static constexpr const char* LOCKED_MSG = TrMark("Unlocks with a later goal");
    /// The same when the milestones know which goal unlocks it: its number and name follow.
    static constexpr const char* LOCKED_BY_GOAL_MSG = TrMark("Unlocks at goal {0}: {1}");
    static constexpr const char* LEFT_AMOUNT_STR = TrMark("x");
    /// The slot's object is named this followed by the variant ID.
    static constexpr const char* SLOT_NAME_PREFIX = "ShopSlot_";
    static constexpr Engine::Vec2 IconMinSize{70.425f, 45.0f};
    static constexpr Engine::Vec2 IconMaxSize{281.7f, 180.0f};

    /// The slot's authored pieces; any may be missing.
    struct Authored {
        Engine::UiImage* imgIcon = nullptr;
        Engine::UiButton* btn = nullptr;
        ListingObjUI* pebblesPriceTag = nullptr;
        ListingObjUI* shinnyPebblesPriceTag = nullptr;
        Engine::UiText* txtBuildLeftAmount = nullptr;
        Engine::UiText* txtBuildingName = nullptr;
        Engine::SceneObject* priceParent = nullptr;
        Engine::SceneObject* lockedGO = nullptr;
        /// The badge that says the limit is reached; without one the name gives way to it.
        Engine::SceneObject* maxAmountGO = nullptr;
    };

    GridShopSlot() = default;
    explicit GridShopSlot(const Authored& authored);

    const SO_GridShopItem* GridItem() const { return _item; }

    /// Shows the item and makes the button hand it to `controller`.
    void Initialize(const SO_GridShopItem& item, IPurchasingController& controller);
    /// True: offered at the price of one copy. False: at its limit.
    void SetShowInList(bool state);
    void SetMaxAmount();
    void SetLocked();
    /// "x" and the copies still allowed; hidden when none are.
    void SetBuildingLeftAmount(int left);
    /// Shows the price of `amount` copies (of a pond of `amount` tiles).
    void UpdatePrice(int amount);
    /// Shows the given price, one tag per currency (the pond panel shows a pond's next tile).
    void UpdatePrice(const std::vector<PaymentCurrency>& price);

    /// Whether a press would buy now (a press on a locked slot only says why it does not).
    bool IsPurchasable() const;

    /// What a press on the locked slot of `itemID` says: the goal that unlocks it, by number
    /// and name ("Unlocks at goal 2: Neighbours"), or `LOCKED_MSG` when no milestone to come
    /// unlocks it (or the milestones are not there).
    static std::string LockedMessage(const std::string& itemID);

private:
    void ShowPrice(int amount);
    void HidePrice();
    void MoveToEndOfList();
    void ShowName();
    void ShowMaxAmountBadge(bool shown);

    Engine::UiImage* _imgIcon = nullptr;
    Engine::UiButton* _btn = nullptr;
    ListingObjUI* _pebblesPriceTag = nullptr;
    ListingObjUI* _shinnyPebblesPriceTag = nullptr;
    Engine::UiText* _txtBuildLeftAmount = nullptr;
    Engine::UiText* _txtBuildingName = nullptr;
    Engine::SceneObject* _priceParent = nullptr;
    bool _locked = false;
    Engine::SceneObject* _lockedGO = nullptr;
    Engine::SceneObject* _maxAmountGO = nullptr;
    const SO_GridShopItem* _item = nullptr;

    Engine::Subscription _buttonAction;
};

}  // namespace Mirewick
