/*
 * Drives the panel that opens on a tapped map object. A click on the map reaches `OpenPanel`,
 * which brings up the information tab, lets the object fill the panel through the setters, and
 * only then shows it. Setters switch on what the object asks for, and `ClosePanel` switches it off
 * again, so the next object starts from hidden buttons, lines and feature tabs. `SwitchTab` is the
 * single place that changes `lastTabOppened` and `lastButtonTabOppened` once the first frame has
 * set them. Action buttons close the panel first and then raise a static event channel.
 */
#include "buildings/PanelObjectInfo.h"

#include <charconv>
#include <utility>

#include "buildings/ButtonTab.h"
#include "buildings/IdleIncomeUITab.h"
#include "buildings/PanelObjectInfoTab.h"
#include "buildings/UpgradeBuildingInfoSlotUI.h"
#include "core/StaticEventsManager.h"
#include "engine/ComponentRef.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/StaticImageSpriteFitter.h"
#include "world/IMapObject.h"
#include "world/MapBuilding.h"
#include "world/MapDecoration.h"

namespace Mirewick::World {

namespace {

/// The shortest text that reads back as the same number: 12 → "12", 12.5 → "12.5".
std::string Decimal(float value) {
    // `to_chars` writes no terminating zero, so the string is built from the range up to
    // `result.ptr`. Without a precision argument it picks the shortest form and ignores the
    // locale, so the separator is a point everywhere.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

PanelObjectInfo::PanelObjectInfo() = default;

// Only stores the authored pieces. The feature widgets are kept aside in `_craftingAuthored`,
// `_bankAuthored` and `_foodcartAuthored` until `OnFirstFrame` builds the tabs from them.
PanelObjectInfo::PanelObjectInfo(Authored authored)
    : _ui(authored.ui),
      _animationPanel(std::move(authored.animationPanel)),
      _closeButton(authored.closeButton),
      _objectInfoTabUI(authored.objectInfoTabUI),
      _infoPanelButtonTab(authored.infoPanelButtonTab),
      _imgIcon(authored.imgIcon),
      _titleText(authored.titleText),
      _levelText(authored.levelText),
      _valueText(authored.valueText),
      _pebblesAmountText(authored.pebblesAmountText),
      _timerText(authored.timerText),
      _infoDetails(authored.infoDetails),
      _descriptionText(authored.descriptionText),
      _infoLineParent(authored.infoLineParent),
      _infoLineTemplate(std::move(authored.infoLineTemplate)),
      _modifyButton(authored.modifyButton),
      _upgradeButton(authored.upgradeButton),
      _destroyButton(authored.destroyButton),
      _renameTownButton(authored.renameTownButton),
      _idleListUI(authored.idleListUI),
      _craftingButtonTab(authored.craftingButtonTab),
      _bankDepositButtonTab(authored.bankDepositButtonTab),
      _foodcartButtonTab(authored.foodcartButtonTab),
      _sfxOnTabClicked(authored.sfxOnTabClicked),
      _craftingAuthored(std::move(authored.crafting)),
      _bankAuthored(std::move(authored.bank)),
      _foodcartAuthored(std::move(authored.foodcart)) {}

// Defaulted here rather than in the header, where `IdleIncomeUITab` is only declared: destroying
// its `unique_ptr` needs the complete type.
PanelObjectInfo::~PanelObjectInfo() = default;

// Hides the root directly instead of through `ClosePanel`, so no panel state change is announced
// at start.
void PanelObjectInfo::OnCreate() {
    if (_ui) {
        _ui->SetActive(false);
    }
}

void PanelObjectInfo::OnFirstFrame() {
    _onClickObject =
        StaticEventsManager::OnPlayerInputClickObject.Subscribe([this](IMapObject* obj) { OpenPanel(obj); });

    // The actions below look up their tab when pressed, not when wired, so they can be subscribed
    // before the tabs are made.
    _tabButtonActions.clear();
    WireTabButton(_infoPanelButtonTab, [this] { OpenInfoPanel(); });
    WireTabButton(_craftingButtonTab, [this] { OpenCraftingPanel(); });
    WireTabButton(_bankDepositButtonTab, [this] { OpenBankDepositPanel(); });
    WireTabButton(_foodcartButtonTab, [this] { OpenFoodcartPanel(); });
    // Subscribed without `WireTabButton`, so closing plays no tab sound.
    if (_closeButton) {
        _tabButtonActions.push_back(_closeButton->OnClick.Subscribe([this] { ClosePanel(); }));
    }

    // The information tab is made unconditionally; a feature tab stays null when its root widget
    // was not authored, and the rest of the code checks for that.
    _idleUITab = std::make_unique<IdleIncomeUITab>(_objectInfoTabUI, _idleListUI);
    if (_craftingAuthored.panelTab) {
        _craftingUITab = std::make_unique<CraftingUITab>(_craftingAuthored);
    }
    if (_bankAuthored.tab) {
        _depositUITab = std::make_unique<BankDepositUITab>(_bankAuthored);
    }
    if (_foodcartAuthored.ui) {
        _foodcartUITab = std::make_unique<FoodcartUITab>(_foodcartAuthored);
    }

    // Counts the crafting tab as the one last open, so the first `SwitchTab` hides it and switches
    // its button off.
    lastTabOppened = _craftingUITab.get();
    lastButtonTabOppened = _craftingButtonTab;
    _idleUITab->ClearElement();
}

// The map click goes first, so no tap can open the panel while its tabs are being taken down.
void PanelObjectInfo::OnDestroy() {
    _onClickObject.Leave();
    _tabButtonActions.clear();
    _idleUITab.reset();
    _craftingUITab.reset();
    _depositUITab.reset();
    _foodcartUITab.reset();
}

void PanelObjectInfo::WireTabButton(ButtonTab* buttonTab, Callback open) {
    Engine::UiButton* button = buttonTab ? buttonTab->TabButton() : nullptr;
    if (!button) {
        return;
    }
    // The sound is played before `open` runs, and is skipped when none was authored.
    _tabButtonActions.push_back(button->OnClick.Subscribe([this, open = std::move(open)] {
        if (_sfxOnTabClicked) {
            StaticEventsManager::PlaySoundEffect.Invoke(_sfxOnTabClicked);
        }
        open();
    }));
}

void PanelObjectInfo::OpenPanel(IMapObject* obj) {
    if (!obj) {
        return;
    }
    // The information tab must come before the filling: an object may call `OpenCraftingPanel`
    // from `SetPanelInfo`, and switching afterwards would undo its choice.
    OpenInfoPanel();
    obj->SetPanelInfo(this);

    // Shown before the pop starts: the animation runs on a widget under `_ui`.
    if (_ui) {
        _ui->SetActive(true);
    }
    if (_animationPanel) {
        _animationPanel();
    }
    // The information stays in view even when the object moved on to its crafting tab.
    if (_idleUITab) {
        // Calls the tab directly, not `SwitchTab`, so `lastTabOppened` still names the crafting
        // tab if the object chose it. In that case `ShowInfoDetailsForTab` hides the description
        // and lines while the timers stay in view.
        _idleUITab->SetActiveTab(true);
    }
    ShowInfoDetailsForTab();
    // Set before the announcement, so a listener that asks `IsPanelShowing` already gets the new
    // state.
    _showing = true;
    StaticEventsManager::OnPanelActiveStateChange.Invoke(true);
}

// Undoes what the setters showed. It does not check whether the panel is open, so each call
// announces the closed state, even a repeated one.
void PanelObjectInfo::ClosePanel() {
    if (_ui) {
        _ui->SetActive(false);
    }
    if (_timerText) {
        _timerText->SetVisible(false);
    }
    if (_descriptionText) {
        _descriptionText->SetVisible(false);
    }
    ClearInfoLines();
    HideButton(_modifyButton);
    HideButton(_upgradeButton);
    HideButton(_destroyButton);
    HideButton(_renameTownButton);
    // Must happen while the facility still exists, since the timers read its own array of visit
    // ends.
    if (_idleUITab) {
        _idleUITab->ClearElement();
    }
    // The tabs let go of the object's controllers: the object may leave the map next.
    if (_craftingUITab) {
        _craftingUITab->SetCraftingData(nullptr);
    }
    if (_depositUITab) {
        _depositUITab->SetBankDepositData(nullptr);
    }
    if (_foodcartUITab) {
        _foodcartUITab->SetFoodcartData(nullptr);
    }
    HideTabButton(_craftingButtonTab);
    HideTabButton(_bankDepositButtonTab);
    HideTabButton(_foodcartButtonTab);
    // The last tab is hidden but remembered; the next `SwitchTab` hides it once more, harmlessly,
    // before replacing it.
    if (lastTabOppened) {
        lastTabOppened->SetActiveTab(false);
    }
    if (lastButtonTabOppened) {
        lastButtonTabOppened->SetActive(false);
    }
    _showing = false;
    StaticEventsManager::OnPanelActiveStateChange.Invoke(false);
}

// Hides the old tab before showing the new one, so choosing the tab that is already up leaves it
// shown. `tab` may be null for a feature that was not built; then no tab is up and the details are
// hidden too.
void PanelObjectInfo::SwitchTab(ButtonTab* buttonTab, PanelObjectInfoTab* tab) {
    if (lastTabOppened) {
        lastTabOppened->SetActiveTab(false);
    }
    if (lastButtonTabOppened) {
        lastButtonTabOppened->SetActive(false);
    }
    lastTabOppened = tab;
    lastButtonTabOppened = buttonTab;
    if (buttonTab) {
        buttonTab->SetActive(true);
    }
    if (tab) {
        tab->SetActiveTab(true);
    }
    ShowInfoDetailsForTab();
}

// Needs `lastTabOppened` to be up to date. The first test matters when both pointers are null:
// they would compare equal and show the details without an information tab.
void PanelObjectInfo::ShowInfoDetailsForTab() {
    if (_infoDetails) {
        _infoDetails->SetActive(_idleUITab && lastTabOppened == _idleUITab.get());
    }
}

void PanelObjectInfo::OpenInfoPanel() {
    SwitchTab(_infoPanelButtonTab, _idleUITab.get());
}

void PanelObjectInfo::OpenCraftingPanel() {
    SwitchTab(_craftingButtonTab, _craftingUITab.get());
}

void PanelObjectInfo::OpenBankDepositPanel() {
    SwitchTab(_bankDepositButtonTab, _depositUITab.get());
}

void PanelObjectInfo::OpenFoodcartPanel() {
    SwitchTab(_foodcartButtonTab, _foodcartUITab.get());
}

void PanelObjectInfo::CollectCraftingItem() {
    if (_craftingUITab) {
        _craftingUITab->CollectCurrentCrafting();
    }
}

// `slot` must belong to this button alone, because assigning to it ends whatever it held.
void PanelObjectInfo::AttachAction(Engine::UiButton* button, Engine::Subscription& slot, Callback action) {
    if (!button) {
        return;
    }
    // Taking the slot leaves the earlier action, so the button never acts on an object the
    // panel was filled for before.
    slot = button->OnClick.Subscribe(std::move(action));
    button->SetVisible(true);
}

// Changes visibility only; the action stays in its slot until the next `AttachAction`.
// `ClosePanel` arrives here from inside such an action, so dropping the subscription at this point
// would pull away a callback that is still running.
void PanelObjectInfo::HideButton(Engine::UiButton* button) {
    if (button) {
        button->SetVisible(false);
    }
}

// Lines are hidden, not destroyed: an inactive line is what `AddInfoLine` takes as free.
void PanelObjectInfo::ClearInfoLines() {
    for (UpgradeBuildingInfoSlotUI* line : _infoLines) {
        line->SetActive(false);
    }
}

void PanelObjectInfo::SetDescription(const std::string& description) {
    if (_descriptionText) {
        _descriptionText->SetText(description);
        _descriptionText->SetVisible(!description.empty());
    }
}

void PanelObjectInfo::AddInfoLine(const std::string& title, const std::string& amount) {
    if (!_infoLineParent || !_infoLineTemplate.build) {
        return;
    }
    UpgradeBuildingInfoSlotUI* line = nullptr;
    // Reuses the first hidden line before making one. If one object adds three lines, three are
    // made; a next object with two reuses the first two and the third stays hidden; one with four
    // reuses three and makes a fourth.
    for (UpgradeBuildingInfoSlotUI* candidate : _infoLines) {
        if (!candidate->IsActive()) {
            line = candidate;
            break;
        }
    }
    if (!line) {
        Engine::SceneObject& made = GetScene().Instantiate(_infoLineTemplate, _infoLineParent);
        line = made.GetComponent<UpgradeBuildingInfoSlotUI>();
        // A line without its component is logged and not stored, so `_infoLines` holds no null and
        // can be walked unchecked.
        if (!line) {
            Engine::Log::Error("Info line template without a line: " + _infoLineTemplate.name);
            return;
        }
        _infoLines.push_back(line);
    }
    line->SetTitle(title);
    line->SetIncreaseAmount(amount);
    // Also marks the line as taken; left inactive, it would be overwritten by the next
    // `AddInfoLine`.
    line->SetActive(true);
}

// Switches off the tab's whole scene object, so the button disappears, whereas `SwitchTab` calls
// `ButtonTab::SetActive` to mark which tab is up.
void PanelObjectInfo::HideTabButton(ButtonTab* buttonTab) {
    if (buttonTab) {
        buttonTab->Object().SetActive(false);
    }
}

void PanelObjectInfo::SetIcon(const Engine::Sprite& icon) {
    if (!_imgIcon) {
        return;
    }
    _imgIcon->SetSprite(icon);
    // Comes after `SetSprite`, because the fitter is given only the image and the two limits and
    // so has to work from the picture already in it.
    StaticImageSpriteFitter::FitImageSprite(IconMinSize, IconMaxSize, *_imgIcon);
}

void PanelObjectInfo::SetTitle(const std::string& title) {
    if (_titleText) {
        _titleText->SetText(title);
    }
}

void PanelObjectInfo::SetLevel(const std::string& level) {
    if (_levelText) {
        _levelText->SetText(level);
    }
}

// Both overloads set the visibility of the amount, so one shown for an earlier object does not
// linger beside a plain value.
void PanelObjectInfo::SetValue(const std::string& desc) {
    if (_valueText) {
        _valueText->SetText(desc);
    }
    if (_pebblesAmountText) {
        _pebblesAmountText->SetVisible(false);
    }
}

void PanelObjectInfo::SetValue(const std::string& desc, float pebbles) {
    if (_valueText) {
        _valueText->SetText(desc);
    }
    if (_pebblesAmountText) {
        _pebblesAmountText->SetText(Decimal(pebbles));
        _pebblesAmountText->SetVisible(true);
    }
}

void PanelObjectInfo::SetTimerText(const std::string& timer) {
    if (_timerText) {
        _timerText->SetText(timer);
        _timerText->SetVisible(true);
    }
}

namespace {
/// The action of a button bound to a map object: it hands on the object while it exists. An
/// object removed while its panel showed is not handed on (it would be freed memory).
template <class T, class Channel>
std::function<void()> GuardedInvoke(T* object, Channel& channel) {
    // `bound` remembers whether there was an object at all; its initialiser still reads the raw
    // parameter, not the captured reference. A null from the start is passed on as null, a live
    // object is passed on as itself, and an object that has since gone only logs a warning. The
    // channel is held by reference and must outlive the action.
    return [object = Engine::ComponentRef<T>(object), bound = object != nullptr, &channel] {
        T* live = object.Get();
        if (bound && live == nullptr) {
            Engine::Log::Warning("The object of the info panel is gone");
            return;
        }
        channel.Invoke(live);
    };
}

template <typename T, typename Channel>
Callback BoundAction(PanelObjectInfo* panel, T* object, Channel& channel) {
    // Closes first, so listeners of the channel run after the closed state has been announced and
    // may open a view of their own.
    return [panel, invoke = GuardedInvoke(object, channel)] {
        panel->ClosePanel();
        invoke();
    };
}
}  // namespace

void PanelObjectInfo::SetModifyButton(MapBuilding* building) {
    AttachAction(_modifyButton, _modifyAction,
                 BoundAction(this, building, StaticEventsManager::SetMapBuildingToModify));
}

// Shares `_modifyAction` with the building overload, so whichever was called last owns the button.
void PanelObjectInfo::SetModifyButton(MapDecoration* decoration) {
    AttachAction(_modifyButton, _modifyAction,
                 BoundAction(this, decoration, StaticEventsManager::SetMapDecorationToModify));
}

void PanelObjectInfo::SetUpgradeButton(MapBuilding* building) {
    AttachAction(_upgradeButton, _upgradeAction,
                 BoundAction(this, building, StaticEventsManager::SetBuildingToUpgrade));
}

void PanelObjectInfo::SetDestroyButton(MapBuilding* building) {
    // Does not use `BoundAction`, since `Remove` has to read the title and may ask the player
    // before the channel is raised.
    AttachAction(_destroyButton, _destroyAction,
                 [this, remove = GuardedInvoke(building, StaticEventsManager::SetBuildingToDestroy)] {
                     Remove(remove);
                 });
}

void PanelObjectInfo::SetDestroyButton(MapDecoration* decoration) {
    AttachAction(_destroyButton, _destroyAction,
                 [this, remove = GuardedInvoke(decoration, StaticEventsManager::SetDecorationToDestroy)] {
                     Remove(remove);
                 });
}

void PanelObjectInfo::Remove(std::function<void()> remove) {
    // The panel's title is the object's name, read as the button is pressed.
    const std::string what = _titleText ? _titleText->Text() : std::string();
    // The panel is down before the question appears. The confirmation may run `remove` much later
    // or not at all; the guard inside it looks the object up again at that moment.
    ClosePanel();
    if (_confirmRemoval) {
        _confirmRemoval(what, std::move(remove));
    } else {
        remove();
    }
}

void PanelObjectInfo::SetRenameTownButton(bool isRenameAvailable, Callback renameTown) {
    if (!_renameTownButton) {
        return;
    }
    if (isRenameAvailable && renameTown) {
        AttachAction(_renameTownButton, _renameTownAction, [this, renameTown = std::move(renameTown)] {
            ClosePanel();
            renameTown();
        });
    } else {
        // Drops the action of an earlier filling, which would otherwise stay attached to the
        // visible button.
        _renameTownAction.Leave();
        _renameTownButton->SetVisible(true);
    }
    // Set on both paths, because the button keeps this state from one object to the next.
    _renameTownButton->SetInteractable(isRenameAvailable);
}

// Hands the array on by reference, so later changes to the facility's visits reach the rows.
// `ClosePanel` ends that use through `ClearElement`.
void PanelObjectInfo::SetIdleIncomeUI(const std::vector<float>& timers, float timePerUsage, int capacity,
                                      const std::vector<Engine::Sprite>& frogSprites) {
    if (_idleUITab) {
        _idleUITab->SetIdleIncomeUIData(timers, timePerUsage, capacity, frogSprites);
    }
}

// Offers the tab without switching to it; the player or the object opens it separately. With a
// null controller or no tab built, the button stays hidden as `ClosePanel` left it.
void PanelObjectInfo::SetCraftingUI(CraftingController* controller) {
    if (!controller || !_craftingUITab) {
        return;
    }
    if (_craftingButtonTab) {
        _craftingButtonTab->Object().SetActive(true);
    }
    _craftingUITab->SetCraftingData(controller);
}

void PanelObjectInfo::SetBankDepositUI(BankDepositController* controller) {
    if (!controller || !_depositUITab) {
        return;
    }
    if (_bankDepositButtonTab) {
        _bankDepositButtonTab->Object().SetActive(true);
    }
    _depositUITab->SetBankDepositData(controller);
}

// The controller given here is held until `ClosePanel` replaces it with null, so it must stay
// alive while the panel is open.
void PanelObjectInfo::SetFoodcartUI(FoodcartTradeController* controller) {
    if (!controller || !_foodcartUITab) {
        return;
    }
    if (_foodcartButtonTab) {
        _foodcartButtonTab->Object().SetActive(true);
    }
    _foodcartUITab->SetFoodcartData(controller);
}

}  // namespace Mirewick::World
