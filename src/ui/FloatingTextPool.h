#pragma once

#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/ObjectTemplate.h"
#include "ui/FloatingTextObj.h"

namespace Mirewick {

class ICameraController;

/// A pool of floating labels for one kind of position (world or screen). It fills itself when
/// the game is ready and grows by one label whenever every label is busy; labels are never
/// destroyed. Put it under a full-screen widget so its labels lie on the interface.
class FloatingTextPool : public Engine::Component {
public:
    static constexpr int INITIATE_POOL_SIZE = 10;

    FloatingTextObj::Position_State _positionState = FloatingTextObj::Position_State::World;
    /// The label to copy; `DefaultTemplate()` when left empty.
    Engine::ObjectTemplate _floatingTextTemplate;
    std::vector<FloatingTextObj*> floatingTextPool;
    ICameraController* _cam = nullptr;

    /// Makes the first labels and follows `ShowingFloatingText`.
    void Initialize();
    void ShowFloatingText(const std::string& txt, Engine::Vec2 pos, FloatingTextObj::Position_State posState,
                          FloatingTextObj::Text_State textState);

    /// Labels keep clear of the visible widgets under `root` (the main interface's controls), so
    /// that a "+100" rises beside a button's caption, not across it. None: anywhere on screen.
    void KeepClearOf(Engine::SceneObject* root) { _keepClearOf = root; }

    /// A newer text that lands where an older one of this pool still rises takes its place: over
    /// the town, what a tap or a drawn tile says supersedes what the previous one said (a pond's
    /// price, tile by tile), and the two would only run into each other. Off: texts stack.
    void ReplaceOverlapping(bool replace) { _replaceOverlapping = replace; }

    /// An outlined bold label on a soft dark band.
    static Engine::ObjectTemplate DefaultTemplate();

protected:
    void OnCreate() override;

private:
    FloatingTextObj* MakeLabel();

    std::vector<Engine::Rect> CoveredByControls() const;

    Engine::SceneObject* _keepClearOf = nullptr;
    bool _replaceOverlapping = false;
    Engine::Subscription _gameReady;
    Engine::Subscription _showing;
    bool _initialized = false;
};

}  // namespace Mirewick
