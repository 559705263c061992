#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ChannelTypes.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectTemplate.h"
#include "persistence/PaymentCurrency.h"
#include "shop/IPurchasingController.h"
#include "shop/MilestoneShopBuildingData.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick {

namespace World {
class GridObject;
class IPurchaseBatchBuilder;
}  // namespace World

class GridShopSlot;
class ItemShopSlot;
class ListingObjUI;
class SO_BuildingID;
class SO_GridShopItem;
class SO_ID;
class SO_ShopData;
class SO_ShopItem;
class SO_ShopMilestoneData;

/// The shop panel: buildings, decorations and items for in-game currency.
///
/// Buildings and decorations are not paid for in the shop. Picking one checks that a single copy
/// is affordable, closes the shop and opens edit mode with a ghost; each press of the adding
/// button places one more copy after checking the building limit and the price of one more, and
/// applying pays for every placed copy at once. Items (currency packs, bundles) are paid for at
/// once from their info panel and then take effect.
///
/// How many of each building the player may own, and whether it is offered at all, is kept in
/// memory only: it starts from the authored limits at every start-up, and the milestone manager
/// re-applies the unlocks and extra slots the player earned when it loads. A new unlock shows the
/// red dot on the open button until the shop is opened.
///
/// The shop always opens on the building tab, with each building slot showing what is left of
/// its limit ("x2") or "Max Amount" or the locked marker.
class ShopController : public Engine::Component, public IPurchasingController {
public:
    static constexpr const char* MAX_AMOUNT_BUILDING_MSG = TrMark("Max Amount");
    static constexpr const char* INVALID_PURCHASE_PAYMENT_MSG = TrMark("Not Enough Pebbles");
    static constexpr int INITIALIZE_LEVEL_BUILDING = 1;
    static constexpr int TUTORIAL_PURCHASE_COUNT = 1;

    using MilestoneShopBuildingData = Mirewick::MilestoneShopBuildingData;

    /// One tab of the panel: its button, its list and the goods listed in it.
    struct ShopTab {
        enum class Tab_ID : std::int32_t {
            BuildingTab = 0,
            DecorationTab = 1,
            ItemTab = 2,
        };

        Engine::UiButton* TabButton = nullptr;
        /// Shows the tab button as selected (true) or not; optional.
        std::function<void(bool)> TabButtonState;
        Engine::SceneObject* TabListGO = nullptr;
        /// Where the tab's slots are made.
        Engine::SceneObject* ListParent = nullptr;
        /// Null for a tab without goods.
        const SO_ShopData* ShopData = nullptr;

        void SetActive(bool state) const;
    };

    /// The panel's authored pieces; any widget may be missing in a stripped-down scene.
    struct Authored {
        Engine::SceneObject* ui = nullptr;
        std::function<void()> animationPanel;
        Engine::SceneObject* redDotIndicator = nullptr;
        Engine::UiButton* openShopButton = nullptr;
        Engine::UiButton* closeShopButton = nullptr;

        Engine::SceneObject* shopInfoPanelGO = nullptr;
        std::function<void()> shopInfoPanelAnimationPanel;
        Engine::UiImage* shopInfoPanelIconImage = nullptr;
        Engine::UiText* shopInfoPanelTitleText = nullptr;
        Engine::UiText* shopInfoPanelDescriptionText = nullptr;
        Engine::UiButton* shopInfoPanelPurchaseButton = nullptr;
        ListingObjUI* shopInfoPanelPebblesPriceTag = nullptr;
        ListingObjUI* shopInfoPanelShinyPebblesPriceTag = nullptr;
        Engine::UiButton* shopInfoPanelCloseButton = nullptr;

        ShopTab buildingTab;
        ShopTab decorationTab;
        ShopTab itemTab;

        /// Where the item slots are made.
        Engine::SceneObject* pebblesListTransform = nullptr;
        World::IPurchaseBatchBuilder* objectBuilder = nullptr;
        /// Build one slot each: a tree carrying an `ItemShopSlot` or a `GridShopSlot`.
        Engine::ObjectTemplate itemSlotTemplate;
        Engine::ObjectTemplate gridSlotTemplate;
        const SO_ShopMilestoneData* milestoneShopDefaultData = nullptr;

        const SO_ID* sfxOnGridItemSelectedFromShop = nullptr;
        const SO_ID* sfxOnItemPurchase = nullptr;
        const SO_ID* sfxOnOpenUI = nullptr;
        const SO_ID* sfxOnCloseUI = nullptr;

        /// Raised when the tutorial's building has been placed (the opening tutorial waits for it).
        Callback onBuildBuildingTutorialFinished;
    };

    ShopController() = default;
    explicit ShopController(Authored authored);

    /// Joins the milestone channels, wires the buttons, makes the slots and copies the limits.
    void Initialize();

    /// Opens (true) or closes the panel, with its sound when `soundState`.
    void SetActiveUI(bool state, bool soundState);
    void OpenTab(const ShopTab& tab);

    void OnGridItemSelected(const SO_GridShopItem& item) override;
    void OnItemSelected(const SO_ShopItem& item) override;
    /// The info panel's purchase button: pay for the item shown and let it take effect.
    void OnConfirmPurchaseItem();
    void CloseShopInfoPanel(bool soundState);

    // Edit-mode actions while copies are being placed.
    /// The adding button: one more copy where the ghost stands, if the limit and wallet allow.
    void PlaceCopy(World::GridObject* ghost);
    /// The cancel button: remove the last copy.
    void UndoCopy();
    /// The close button: remove every copy and leave edit mode.
    void AbandonPlacement();
    /// The apply button: pay for every copy at once and build them.
    void PurchasingGridItem();

    void OnMilestoneBuildingUnlock(const std::string& id, bool isNewUnlock);
    void OnMilestoneBuildingAmountIncrease(const std::string& id, int increase, bool isNewUnlock);

    // The opening tutorial's scripted purchase.
    void Tutorial_SetActiveShop(bool state);
    /// Picks the building and allows exactly one copy; the player cannot leave without it.
    void Tutorial_BuildBuilding(const SO_BuildingID& buildingID);
    void Tutorial_PurchasingBuilding();

    // State, for the panel's callers and tests.
    bool IsShopOpen() const { return _isOpen; }
    bool IsInfoPanelOpen() const { return _infoPanelOpen; }
    bool IsRedDotShown() const { return _redDotShown; }
    const ShopTab* LastOpenedTab() const { return lastOpenedTab; }
    const ShopTab& BuildingTab() const { return _buildingTab; }
    const ShopTab& DecorationTab() const { return _decorationTab; }
    const ShopTab& ItemTab() const { return _itemTab; }
    int CurrentBuildingMaxPurchaseAmount() const { return currentBuildingMaxPurchaseAmount; }
    const std::vector<MilestoneShopBuildingData>& MilestoneDataCpy() const { return _milestoneDataCpy; }
    const std::vector<GridShopSlot*>& BuildingSlots() const { return buildingSlots; }
    const std::vector<GridShopSlot*>& DecorationSlots() const { return decorationSlots; }
    const std::vector<ItemShopSlot*>& ItemSlots() const { return itemSlots; }
    const SO_ShopItem* CurrentShopItem() const { return currentShopItem; }
    const SO_GridShopItem* CurrentGridItem() const { return currentGridItem; }

private:
    /// Enters edit mode for the item; false (and nothing changed) when it cannot be bought now.
    bool SelectGridItem(const SO_GridShopItem& item);
    void BuildingSelection(const SO_GridShopItem& item);
    void DecorationSelection(World::GridObject* decoration);
    void InstallEditActions();
    /// Places a copy as the adding button does; true when one was placed.
    bool TryPlaceCopy(World::GridObject* ghost);
    /// Whether Buy would buy something now: placed copies, or the ghost where it stands.
    bool CanBuy(const World::GridObject* ghost) const;
    /// Puts the ghost on the nearest cells where a copy fits; false when there are none.
    static bool MoveGhostToFreeCells();
    World::GridObject* EditedObject() const;

    const MilestoneShopBuildingData* FindMilestoneData(const std::string& id) const;
    std::vector<PaymentCurrency> PriceOfCopies(int copies) const;
    int CopiesInBatch() const;
    Engine::Vec2 PointerScreenPosition() const;
    void ShowRedDot();
    void MakeGridSlots(const ShopTab& tab, std::vector<GridShopSlot*>& slots);
    static void PlaySound(const SO_ID* sfx);
    static void ShowInvalidText(const std::string& text, Engine::Vec2 position, bool onScreen);

    Engine::SceneObject* _ui = nullptr;
    std::function<void()> _animationPanel;
    Engine::SceneObject* _redDotIndicator = nullptr;
    Engine::UiButton* _openShopButton = nullptr;
    Engine::UiButton* _closeShopButton = nullptr;

    Engine::SceneObject* _shopInfoPanelGO = nullptr;
    std::function<void()> _shopInfoPanelAnimationPanel;
    Engine::UiImage* _shopInfoPanelIconImage = nullptr;
    Engine::UiText* _shopInfoPanelTitleText = nullptr;
    Engine::UiText* _shopInfoPanelDescriptionText = nullptr;
    Engine::UiButton* _shopInfoPanelPurchaseButton = nullptr;
    ListingObjUI* _shopInfoPanelPebblesPriceTag = nullptr;
    ListingObjUI* _shopInfoPanelShinyPebblesPriceTag = nullptr;
    Engine::UiButton* _shopInfoPanelCloseButton = nullptr;

    ShopTab _buildingTab;
    ShopTab _decorationTab;
    ShopTab _itemTab;

    Engine::SceneObject* _pebblesListTransform = nullptr;
    World::IPurchaseBatchBuilder* _objectBuilder = nullptr;
    Engine::ObjectTemplate _itemSlotTemplate;
    Engine::ObjectTemplate _gridSlotTemplate;
    const SO_ShopMilestoneData* _milestoneShopDefaultData = nullptr;

    const SO_ID* _sfxOnGridItemSelectedFromShop = nullptr;
    const SO_ID* _sfxOnItemPurchase = nullptr;
    const SO_ID* _sfxOnOpenUI = nullptr;
    const SO_ID* _sfxOnCloseUI = nullptr;
    Callback _onBuildBuildingTutorialFinished;

    std::vector<MilestoneShopBuildingData> _milestoneDataCpy;
    const ShopTab* lastOpenedTab = nullptr;
    int currentBuildingMaxPurchaseAmount = 0;
    std::vector<GridShopSlot*> buildingSlots;
    std::vector<GridShopSlot*> decorationSlots;
    std::vector<ItemShopSlot*> itemSlots;
    const SO_ShopItem* currentShopItem = nullptr;
    const SO_GridShopItem* currentGridItem = nullptr;

    bool _isOpen = false;
    bool _infoPanelOpen = false;
    bool _redDotShown = false;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick
