#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ChannelTypes.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
struct Sprite;
}  // namespace Engine

namespace Mirewick {
class ListingObjUITimer;
}

namespace Mirewick::World {

/// The construction panel: which building is being built, its picture, the time left with a
/// progress bar, and a speed-up button that opens the skip-time purchase. One per scene.
///
/// Sites drive it through the hooks of `StaticConstructionUI`, which it installs on its first
/// frame and takes back when destroyed: a site fills it (`SetBuildingConstruction`), opens it
/// with an action to run when it closes (`SetActiveUI`) and gives it the speed-up
/// (`SetSpeedUpConstructionButtonAction`); the button runs whatever speed-up was given last.
/// While open the panel follows the runtime tick. Closing a panel that is not open does nothing,
/// so a late close never announces a closed panel over another one.
class UnderConstructorUI : public Engine::Component {
public:
    static constexpr const char* CONSTRUCTION_MSG = TrMark("\n(Under Construction)");
    static constexpr Engine::Vec2 IconMinSize{212.3f, 129.25f};
    static constexpr Engine::Vec2 IconMaxSize{424.6f, 258.5f};

    /// The panel's authored pieces; any may be missing in a stripped-down scene.
    struct Authored {
        Engine::SceneObject* ui = nullptr;
        Engine::UiText* txtTitle = nullptr;
        Engine::UiImage* buildingIcon = nullptr;
        ListingObjUITimer* timerUI = nullptr;
        Engine::UiButton* speedUpButton = nullptr;
        Engine::UiButton* closeButton = nullptr;
    };

    UnderConstructorUI() = default;
    explicit UnderConstructorUI(const Authored& authored);

    /// Plays the panel's opening animation each time it opens (`TweenAnimationPanel`).
    void SetOpeningAnimation(std::function<void()> openPanel) { _animPanel = std::move(openPanel); }

    /// Opens (keeping `onPanelClose`) or closes the panel (running the kept action).
    void SetActive(bool state, Callback onPanelClose);
    void SetConstructionBuilding(const std::string& buildingName, const Engine::Sprite* buildingIcon,
                                 float constructionFulltime, float constructionFinishtime);
    /// The runtime tick while open: the time left, with unit letters.
    void OnProgressionTime(int second);
    /// The speed-up button.
    void SpeedUp();

    bool IsPanelShowing() const { return _showing; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    struct ActiveUIHook {
        UnderConstructorUI* owner;
        void operator()(bool state, Callback onClose) const { owner->SetActive(state, std::move(onClose)); }
    };
    struct BuildingHook {
        UnderConstructorUI* owner;
        void operator()(const std::string& name, const Engine::Sprite* icon, float full, float finish) const {
            owner->SetConstructionBuilding(name, icon, full, finish);
        }
    };
    struct SpeedUpHook {
        UnderConstructorUI* owner;
        void operator()(Callback action) const { owner->_speedUpAction = std::move(action); }
    };

    Engine::SceneObject* _ui = nullptr;
    std::function<void()> _animPanel;
    Engine::UiText* _txtTitle = nullptr;
    Engine::UiImage* _buildingIcon = nullptr;
    ListingObjUITimer* _timerUI = nullptr;
    Engine::UiButton* _speedUpButton = nullptr;
    Engine::UiButton* _closeButton = nullptr;
    Callback OnPanelClose;

    Callback _speedUpAction;
    bool _showing = false;
    Engine::Subscription _runtimeTick;
    std::vector<Engine::Subscription> _buttonSubscriptions;
};

}  // namespace Mirewick::World
