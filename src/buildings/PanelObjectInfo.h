#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BankDepositUITab.h"
#include "buildings/CraftingUITab.h"
#include "buildings/FoodcartUITab.h"
#include "core/ChannelTypes.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectTemplate.h"
#include "engine/Sprite.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick {
class ListingPoolUI;
class SO_ID;
class UpgradeBuildingInfoSlotUI;
}  // namespace Mirewick

namespace Mirewick::World {

class BankDepositController;
class ButtonTab;
class CraftingController;
class FoodcartTradeController;
class IMapObject;
class IdleIncomeUITab;
class MapBuilding;
class MapDecoration;
class PanelObjectInfoTab;

/// The object info panel that opens when a map object is tapped: its picture, name, level and
/// value lines, the visitor timers of facilities, the action buttons (move, upgrade, remove,
/// rename the town) and the tabs of the buildings' features.
///
/// The panel knows no object kinds: each object fills it through its own `SetPanelInfo`,
/// calling the setters below, and every opening starts from a panel that closing emptied, so
/// the buttons and tab buttons shown are exactly the ones the last object asked for. Each
/// button acts on the object the panel was last filled for: setting it drops its earlier
/// action first.
///
/// A feature's tab button is shown only for an object that fills the feature; a null
/// controller leaves it hidden.
///
/// Opening and closing are announced on `OnPanelActiveStateChange`, which keeps the map and the
/// prompt queue still while the panel is up.
class PanelObjectInfo : public Engine::Component {
public:
    static constexpr Engine::Vec2 IconMinSize{212.3f, 129.25f};
    static constexpr Engine::Vec2 IconMaxSize{424.6f, 258.5f};

    /// The panel's authored pieces; any may be missing in a stripped-down scene.
    struct Authored {
        Engine::SceneObject* ui = nullptr;
        std::function<void()> animationPanel;
        Engine::UiButton* closeButton = nullptr;

        Engine::SceneObject* objectInfoTabUI = nullptr;
        ButtonTab* infoPanelButtonTab = nullptr;
        Engine::UiImage* imgIcon = nullptr;
        Engine::UiText* titleText = nullptr;
        Engine::UiText* levelText = nullptr;
        Engine::UiText* valueText = nullptr;
        Engine::UiText* pebblesAmountText = nullptr;
        Engine::UiText* timerText = nullptr;
        /// Holds the description and the information lines; shown only while the information
        /// tab is the tab up, since a feature tab opened below it needs the room.
        Engine::SceneObject* infoDetails = nullptr;
        /// What the object is for; hidden while an object gives none.
        Engine::UiText* descriptionText = nullptr;
        /// The information lines are made from the template under the parent, as many as needed.
        Engine::SceneObject* infoLineParent = nullptr;
        Engine::ObjectTemplate infoLineTemplate;
        Engine::UiButton* modifyButton = nullptr;
        Engine::UiButton* upgradeButton = nullptr;
        Engine::UiButton* destroyButton = nullptr;
        Engine::UiButton* renameTownButton = nullptr;
        ListingPoolUI* idleListUI = nullptr;

        ButtonTab* craftingButtonTab = nullptr;
        ButtonTab* bankDepositButtonTab = nullptr;
        ButtonTab* foodcartButtonTab = nullptr;

        /// The feature tabs' widgets; no tab is made without its scene object.
        CraftingUITab::Authored crafting;
        BankDepositUITab::Authored bank;
        FoodcartUITab::Authored foodcart;

        const SO_ID* sfxOnTabClicked = nullptr;
    };

    PanelObjectInfo();
    explicit PanelObjectInfo(Authored authored);
    ~PanelObjectInfo() override;

    /// Shows the information tab filled by `obj`, with the opening animation.
    void OpenPanel(IMapObject* obj);
    void ClosePanel();
    bool IsPanelShowing() const { return _showing; }

    // Filled by the objects.
    /// The picture, fitted between `IconMinSize` and `IconMaxSize`.
    virtual void SetIcon(const Engine::Sprite& icon);
    virtual void SetTitle(const std::string& title);
    virtual void SetLevel(const std::string& level);
    /// The value line; hides the Pebbles amount.
    virtual void SetValue(const std::string& desc);
    /// The value line with the Pebbles amount beside it.
    virtual void SetValue(const std::string& desc, float pebbles);
    virtual void SetTimerText(const std::string& timer);
    /// A sentence or two on what the object is for.
    virtual void SetDescription(const std::string& description);
    /// One more line of the information tab: what ("Frogs living here") and how much ("2").
    virtual void AddInfoLine(const std::string& title, const std::string& amount);
    /// Each button, once pressed, closes the panel and raises the matching edit channel for the
    /// object.
    virtual void SetModifyButton(MapBuilding* building);
    virtual void SetModifyButton(MapDecoration* decoration);
    virtual void SetUpgradeButton(MapBuilding* building);

    /// Asks the player before a removal: `what` names the object, `remove` does it. Without
    /// one, the remove button removes at once.
    using ConfirmRemoval = std::function<void(const std::string& what, std::function<void()> remove)>;
    void SetConfirmRemoval(ConfirmRemoval confirm) { _confirmRemoval = std::move(confirm); }
    virtual void SetDestroyButton(MapBuilding* building);
    virtual void SetDestroyButton(MapDecoration* decoration);
    /// The town hall's rename button: pressable only when `isRenameAvailable`, and then it
    /// closes the panel and runs `renameTown`.
    virtual void SetRenameTownButton(bool isRenameAvailable, Callback renameTown);
    /// The visitor timers of a facility; `timers` is the facility's live array of visit ends.
    virtual void SetIdleIncomeUI(const std::vector<float>& timers, float timePerUsage, int capacity,
                                 const std::vector<Engine::Sprite>& frogSprites);
    /// Shows the crafting tab button and hands the tab the controller.
    virtual void SetCraftingUI(CraftingController* controller);
    virtual void SetBankDepositUI(BankDepositController* controller);
    virtual void SetFoodcartUI(FoodcartTradeController* controller);

    // Tabs.
    void OpenInfoPanel();
    virtual void OpenCraftingPanel();
    void OpenBankDepositPanel();
    void OpenFoodcartPanel();
    void CollectCraftingItem();

    /// The information tab (made on the first frame).
    IdleIncomeUITab* InfoTab() const { return _idleUITab.get(); }
    CraftingUITab* CraftingTab() const { return _craftingUITab.get(); }
    BankDepositUITab* BankTab() const { return _depositUITab.get(); }
    FoodcartUITab* FoodcartTab() const { return _foodcartUITab.get(); }
    ButtonTab* LastButtonTabOppened() const { return lastButtonTabOppened; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    /// Closes the panel and removes, through the confirmation when there is one.
    void Remove(std::function<void()> remove);
    void SwitchTab(ButtonTab* buttonTab, PanelObjectInfoTab* tab);
    /// Shows `button` with `action` as its only action.
    static void AttachAction(Engine::UiButton* button, Engine::Subscription& slot, Callback action);
    static void HideButton(Engine::UiButton* button);
    void ClearInfoLines();
    /// Shows the description and the lines only while the information tab is the one up.
    void ShowInfoDetailsForTab();
    static void HideTabButton(ButtonTab* buttonTab);
    void WireTabButton(ButtonTab* buttonTab, Callback open);

    Engine::SceneObject* _ui = nullptr;
    std::function<void()> _animationPanel;
    Engine::UiButton* _closeButton = nullptr;

    Engine::SceneObject* _objectInfoTabUI = nullptr;
    ButtonTab* _infoPanelButtonTab = nullptr;
    Engine::UiImage* _imgIcon = nullptr;
    Engine::UiText* _titleText = nullptr;
    ConfirmRemoval _confirmRemoval;
    Engine::UiText* _levelText = nullptr;
    Engine::UiText* _valueText = nullptr;
    Engine::UiText* _pebblesAmountText = nullptr;
    Engine::UiText* _timerText = nullptr;
    Engine::SceneObject* _infoDetails = nullptr;
    Engine::UiText* _descriptionText = nullptr;
    Engine::SceneObject* _infoLineParent = nullptr;
    Engine::ObjectTemplate _infoLineTemplate;
    /// Every line made so far, shown or waiting for the next object.
    std::vector<UpgradeBuildingInfoSlotUI*> _infoLines;
    Engine::UiButton* _modifyButton = nullptr;
    Engine::UiButton* _upgradeButton = nullptr;
    Engine::UiButton* _destroyButton = nullptr;
    Engine::UiButton* _renameTownButton = nullptr;
    ListingPoolUI* _idleListUI = nullptr;

    ButtonTab* _craftingButtonTab = nullptr;
    ButtonTab* _bankDepositButtonTab = nullptr;
    ButtonTab* _foodcartButtonTab = nullptr;

    const SO_ID* _sfxOnTabClicked = nullptr;

    ButtonTab* lastButtonTabOppened = nullptr;
    PanelObjectInfoTab* lastTabOppened = nullptr;

    CraftingUITab::Authored _craftingAuthored;
    BankDepositUITab::Authored _bankAuthored;
    FoodcartUITab::Authored _foodcartAuthored;

    std::unique_ptr<IdleIncomeUITab> _idleUITab;
    std::unique_ptr<CraftingUITab> _craftingUITab;
    std::unique_ptr<BankDepositUITab> _depositUITab;
    std::unique_ptr<FoodcartUITab> _foodcartUITab;

    bool _showing = false;
    Engine::Subscription _onClickObject;
    Engine::Subscription _modifyAction;
    Engine::Subscription _upgradeAction;
    Engine::Subscription _destroyAction;
    Engine::Subscription _renameTownAction;
    std::vector<Engine::Subscription> _tabButtonActions;
};

}  // namespace Mirewick::World
