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
#include "ponds/LandscapingDrawBuilder.h"
#include "shop/IPurchasingController.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {
class GridShopSlot;
class SO_GridShopItem;
class SO_ID;
class SO_PondID;
class SO_ShopData;
class SO_ShopItem;
}  // namespace Mirewick

namespace Mirewick::World {

class IBaseGround;
class MapObjectBuilder;

/// The pond shop: one slot per pond variant, the drawing surface for painting a pond tile by
/// tile, and a delete mode for taking pond tiles away.
///
/// Each variant has at most one pond, made of all its tiles wherever they lie; drawing tiles of
/// a variant the player owns enlarges that pond. The k-th tile of a pond costs k times the
/// variant's base price, so a batch of tiles costs the tiles it adds: with m tiles owned, a batch
/// that brings the pond to n tiles costs base × (m+1 + … + n). The slot shows what the next tile
/// would cost, the drawing surface the batch's running price, and every drawn or erased tile
/// rises as floating text with that price. The player buys the batch at once; a refused payment
/// leaves the batch drawn and nothing else changed.
///
/// While the list is open, taps on the town are ignored (`OnLandscapingMode`); while drawing or
/// deleting, editing mode is on. Nothing reaches the save layer before a buy or a confirmed
/// deletion. The opening tutorial drives a fixed four-tile pond through the `Tutorial_` entry
/// points.
class LandscapingManager : public Engine::Component, public IPurchasingController {
public:
    static constexpr const char* INVALID_PURCHASE_PAYMENT_MSG = TrMark("Not Enough Pebbles");
    static constexpr const char* MINUS_STR = "-";
    static constexpr const char* PLUS_STR = "+";
    static constexpr const char* PEBBLES_PRICE_STR = TrMark("p");
    static constexpr int TUTORIAL_POND_SIZE = 4;
    static constexpr const char* INVALID_TUTORIAL = TrMark("Draw 4 Tile Pond !");
    /// A slot's object is named this followed by the pond variant ID.
    static constexpr const char* SLOT_NAME_PREFIX = "PondSlot_";

    using DrawMode = LandscapingDrawBuilder::DrawMode;

    /// The panel's authored pieces; any widget may be missing in a stripped-down scene.
    struct Authored {
        /// The pond list.
        Engine::SceneObject* ui = nullptr;
        std::function<void()> animationPanel;
        Engine::UiButton* openLandscapingButton = nullptr;
        Engine::UiButton* closeLandscapingButton = nullptr;
        Engine::UiButton* deletTileButton = nullptr;
        /// Builds one slot: a tree carrying a `GridShopSlot`.
        Engine::ObjectTemplate shopSlotTemplate;
        Engine::SceneObject* shopSlotParent = nullptr;
        MapObjectBuilder* objectBuilder = nullptr;
        /// The pond items (type `Pond`), in list order.
        const SO_ShopData* pondsShopData = nullptr;
        const SO_ID* sfxOnOpenUI = nullptr;
        const SO_ID* sfxOnCloseUI = nullptr;
        const SO_ID* sfxOnItemSelected = nullptr;
        /// Raised when the tutorial's four tiles are drawn.
        Callback onBuildPondTutorialFinished;
    };

    LandscapingManager() = default;
    explicit LandscapingManager(Authored authored);

    /// Opens (true) or closes the pond list, with its sound when `soundState`. Opening shows
    /// each slot's next-tile price.
    void SetActive(bool state, bool soundState);

    /// A pond slot was pressed: opens the drawing surface for that variant if its next tile is
    /// affordable.
    void OnGridItemSelected(const SO_GridShopItem& item) override;
    void OnItemSelected(const SO_ShopItem&) override {}
    /// Opens the drawing surface for picking tiles to remove.
    void SetDeleteTileMode();

    // The drawing surface's actions.
    /// Draws (or, in erase mode, takes back) the cell for the pond being drawn.
    void DrawingTile(IBaseGround* cell, DrawMode mode);
    /// The apply button: pays for the batch and builds it.
    void PurchasingItem();
    /// The close button while drawing: every drawn tile goes.
    void AbandonDrawing();
    /// The delete button: the picked tiles go for good.
    void ConfirmDeleteTiles();
    /// The close button while deleting: every picked tile stays.
    void CancelDeleteTiles();

    // The opening tutorial.
    void Tutorial_SetActiveLandscape(bool state);
    /// Draws a pond of the variant with exactly four tiles; the player cannot leave before.
    void Tutorial_BuildPond(const SO_PondID& pondID);
    void Tutorial_PurchasingPond();

    /// What `drawnTiles` new tiles cost on top of the tiles owned of the pond being drawn.
    std::vector<PaymentCurrency> BatchPrice(int drawnTiles) const;
    /// Tiles the player owns of a variant (0 without the save layer).
    static int OwnedTiles(const std::string& variantID);

    // State, for the panel's callers and tests.
    bool IsOpen() const { return _isOpen; }
    const std::vector<GridShopSlot*>& PondSlots() const { return pondSlot; }
    const SO_GridShopItem* CurrentItem() const { return currentItem; }

protected:
    void OnFirstFrame() override;

private:
    /// Leaves the list for the drawing surface; false (nothing changed) when the item's next
    /// tile is not affordable.
    bool SelectPond(const SO_GridShopItem& item);
    /// `SelectPond`, then the surface drawing the item's pond.
    bool OpenDrawing(const SO_GridShopItem& item);
    /// Tiles in the current batch.
    int DrawnTiles() const;
    int GetPurchaseAmount() const;
    /// The price of `tiles` new tiles of `item` on top of `owned`.
    static std::vector<PaymentCurrency> TilesPrice(const SO_GridShopItem& item, int owned, int tiles);
    void UpdateSlotPrices();
    Engine::Vec2 PointerScreenPosition() const;
    static void PlaySound(const SO_ID* sfx);

    Engine::SceneObject* _ui = nullptr;
    std::function<void()> _animationPanel;
    Engine::UiButton* _openLandscapingButton = nullptr;
    Engine::UiButton* _closeLandscapingButton = nullptr;
    Engine::UiButton* _deletTileButton = nullptr;
    Engine::ObjectTemplate _shopSlotTemplate;
    Engine::SceneObject* _shopSlotParent = nullptr;
    MapObjectBuilder* _objectBuilder = nullptr;
    const SO_ShopData* _pondsShopData = nullptr;
    const SO_ID* _sfxOnOpenUI = nullptr;
    const SO_ID* _sfxOnCloseUI = nullptr;
    const SO_ID* _sfxOnItemSelected = nullptr;
    Callback _onBuildPondTutorialFinished;

    std::vector<GridShopSlot*> pondSlot;
    const SO_GridShopItem* currentItem = nullptr;
    bool _isOpen = false;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick::World
