/*
 * Runs the construction panel for one building at a time. On the first frame it installs three
 * small function objects in `StaticConstructionUI`, and calls from the sites reach the panel
 * through them. `SetConstructionBuilding` fills the widgets, while `SetActive` shows or hides
 * them, follows the one-second tick while open and keeps the action to run on closing. Every
 * widget pointer is checked before use, so a panel with missing pieces still works with the rest.
 */
#include "world/UnderConstructorUI.h"

#include <utility>

#include "core/StaticConstructionUI.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUITimer.h"
#include "time/IRuntimeTimerController.h"
#include "ui/StaticImageSpriteFitter.h"

namespace Mirewick::World {

namespace {

// `target` yields null unless the handler holds exactly this hook type, which is why the hooks are
// named structs and not lambdas. Comparing the owner then spares a hook that another panel has
// installed in the meantime.
template <class Hook>
void ClearIfOwned(auto& handler, const UnderConstructorUI* owner) {
    const auto* installed = handler.template target<Hook>();
    if (installed != nullptr && installed->owner == owner) {
        handler = nullptr;
    }
}

}  // namespace

UnderConstructorUI::UnderConstructorUI(const Authored& authored)
    : _ui(authored.ui),
      _txtTitle(authored.txtTitle),
      _buildingIcon(authored.buildingIcon),
      _timerUI(authored.timerUI),
      _speedUpButton(authored.speedUpButton),
      _closeButton(authored.closeButton) {}

void UnderConstructorUI::OnCreate() {
    if (_ui) {
        _ui->SetActive(false);
    }
}

void UnderConstructorUI::OnFirstFrame() {
    StaticConstructionUI::SetActiveUI = ActiveUIHook{this};
    StaticConstructionUI::SetBuildingConstruction = BuildingHook{this};
    StaticConstructionUI::SetSpeedUpConstructionButtonAction = SpeedUpHook{this};
    // Emptied first, so that running this again would not leave two subscriptions per button.
    _buttonSubscriptions.clear();
    if (_speedUpButton) {
        _buttonSubscriptions.push_back(_speedUpButton->OnClick.Subscribe([this] { SpeedUp(); }));
    }
    if (_closeButton) {
        _buttonSubscriptions.push_back(
            _closeButton->OnClick.Subscribe([this] { SetActive(false, nullptr); }));
    }
}

void UnderConstructorUI::OnDestroy() {
    _runtimeTick.Leave();
    ClearIfOwned<ActiveUIHook>(StaticConstructionUI::SetActiveUI, this);
    ClearIfOwned<BuildingHook>(StaticConstructionUI::SetBuildingConstruction, this);
    ClearIfOwned<SpeedUpHook>(StaticConstructionUI::SetSpeedUpConstructionButtonAction, this);
}

void UnderConstructorUI::SetActive(bool state, Callback onPanelClose) {
    // Only closing is filtered. Opening an open panel goes through, is announced again and
    // replaces the kept close action without running it.
    if (!state && !_showing) {
        return;
    }
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    // Set before the close action runs, so the action already sees the panel as closed, and a
    // close called from inside it returns at once.
    _showing = state;
    if (_ui) {
        _ui->SetActive(state);
    }
    if (state) {
        if (_animPanel) {
            _animPanel();
        }
        _runtimeTick =
            StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int s) { OnProgressionTime(s); });
        OnPanelClose = std::move(onPanelClose);
        return;
    }
    _runtimeTick.Leave();
    // Taken out first: the action belongs to this opening only.
    if (Callback close = std::exchange(OnPanelClose, nullptr)) {
        // The member is already empty here, so an action that reopens the panel can store a new
        // close action without it being wiped afterwards.
        close();
    }
}

void UnderConstructorUI::SetConstructionBuilding(const std::string& buildingName,
                                                 const Engine::Sprite* buildingIcon,
                                                 float constructionFulltime, float constructionFinishtime) {
    // The two parts are translated separately. The second begins with a line break, so the name
    // keeps a line to itself.
    if (_txtTitle) {
        _txtTitle->SetText(Tr(buildingName) + Tr(CONSTRUCTION_MSG));
    }
    if (_buildingIcon && buildingIcon) {
        _buildingIcon->SetSprite(*buildingIcon);
        // Comes after `SetSprite` because the fit is given just the image and the size limits, so
        // the new picture has to be in place.
        StaticImageSpriteFitter::FitImageSprite(IconMinSize, IconMaxSize, *_buildingIcon);
    }
    if (_timerUI) {
        _timerUI->SetFullTimeProgress(constructionFulltime);
        _timerUI->InitializeTimer(constructionFinishtime);
        // The time left shows from the moment the panel opens, not from the next tick.
        if (const IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController) {
            _timerUI->SetTimer(float(clock->CurrentRuntime_Second()), true);
        }
    }
}

void UnderConstructorUI::OnProgressionTime(int second) {
    if (_timerUI) {
        _timerUI->SetTimer(float(second), true);
    }
}

void UnderConstructorUI::SpeedUp() {
    // The action is not cleared on closing or after a press; it stays until another is given.
    if (_speedUpAction) {
        // A copy: the action may hand the panel a new one while it runs.
        Callback action = _speedUpAction;
        action();
    }
}

}  // namespace Mirewick::World
