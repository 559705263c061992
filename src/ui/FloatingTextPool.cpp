/*
 * Shows the floating texts announced on a shared channel, using labels that it recycles. Once the
 * game is ready it fills the pool and subscribes; a request then takes the first idle label or
 * makes another, starts it at the screen point, moves it off the controls and may retire older
 * labels that it overlaps. Labels become free by going inactive on their own, so nothing has to be
 * handed back.
 */
#include "ui/FloatingTextPool.h"

#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Camera2D.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiWidget.h"
#include "world/ICameraController.h"

namespace Mirewick {

void FloatingTextPool::OnCreate() {
    _gameReady = StaticEventsManager::OnGameReady.Subscribe([this] { Initialize(); });
}

Engine::ObjectTemplate FloatingTextPool::DefaultTemplate() {
    return {"FloatingText", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& o =
                    parent ? parent->CreateChild("FloatingText") : scene.CreateObject("FloatingText");
                Engine::Sprite bandSprite("ui/floating_text_bg.svg", {192, 64});
                bandSprite.borders = {32, 32, 0, 0};
                // The band sits on the object itself and the text on a child stretched over it, so
                // FloatingTextObj moves and fades the band. The width of 440 is only a start:
                // ActiveText fits it to each text.
                auto& band = o.AddComponent<Engine::UiImage>(
                    bandSprite, Engine::UiLayout::At({0.0f, 0.0f}, {}, {440, 84}, {0.5f, 0.5f}));
                band.SetSliced(true);
                band.SetColor({1.0f, 1.0f, 1.0f, 0.85f});
                band.SetBlocksPointer(false);
                auto& text = o.CreateChild("_txt").AddComponent<Engine::UiText>("", 46.0f,
                                                                                Engine::UiLayout::Stretch());
                text.SetBold(true);
                text.SetOutline(4.0f, {0.1f, 0.16f, 0.08f, 0.9f});
                text.SetShadow({0.0f, 4.0f});
                auto& label = o.AddComponent<FloatingTextObj>();
                label._txt = &text;
                return o;
            }};
}

FloatingTextObj* FloatingTextPool::MakeLabel() {
    // Mixing a member with a returned value makes the conditional yield a temporary copy; binding
    // it to a const reference keeps it alive to the end of the function.
    const Engine::ObjectTemplate& t =
        _floatingTextTemplate.IsValid() ? _floatingTextTemplate : DefaultTemplate();
    Engine::SceneObject& o = GetScene().Instantiate(t, &Object());
    FloatingTextObj* label = o.GetComponentInChildren<FloatingTextObj>(true);
    if (!label) {
        Engine::Log::Error("Floating text template without a floating text: " + t.name);
        o.Destroy();
        return nullptr;
    }
    // Made idle before it joins the pool, so that the search in ShowFloatingText can pick it.
    label->Initialize();
    floatingTextPool.push_back(label);
    return label;
}

void FloatingTextPool::Initialize() {
    // A second run would add another set of labels and subscribe again.
    if (_initialized) {
        return;
    }
    _initialized = true;
    // Read once, here: if no controller is set by now, later world texts are logged and dropped.
    _cam = StaticInterface::WorldCameraController;
    if (!_floatingTextTemplate.IsValid()) {
        _floatingTextTemplate = DefaultTemplate();
    }
    for (int i = 0; i < INITIATE_POOL_SIZE; ++i) {
        MakeLabel();
    }
    _showing = StaticEventsManager::ShowingFloatingText.Subscribe(
        [this](const std::string& txt, Engine::Vec2 pos, FloatingTextObj::Position_State posState,
               FloatingTextObj::Text_State textState) { ShowFloatingText(txt, pos, posState, textState); });
}

void FloatingTextPool::ShowFloatingText(const std::string& txt, Engine::Vec2 pos,
                                        FloatingTextObj::Position_State posState,
                                        FloatingTextObj::Text_State textState) {
    // The channel carries both kinds of position. Without this test, a world pool and a screen
    // pool would both show the same text.
    if (posState != _positionState) {
        return;
    }
    Engine::Vec2 screen = pos;
    if (posState == FloatingTextObj::Position_State::World) {
        if (!_cam || !_cam->WorldCamera()) {
            Engine::Log::Error("Floating text at a world position without a world camera: " + txt);
            return;
        }
        screen = _cam->WorldCamera()->WorldToScreen(pos);
    }
    FloatingTextObj* label = nullptr;
    for (FloatingTextObj* candidate : floatingTextPool) {
        if (!candidate->IsActive()) {
            label = candidate;
            break;
        }
    }
    if (!label) {
        label = MakeLabel();
    }
    if (!label) {
        return;
    }
    label->ActiveText(txt, screen, textState);
    // Needs the position and size that ActiveText has just set. The result is ignored: a label
    // that cannot be cleared still shows, where the last step left it.
    label->MoveClearOf(CoveredByControls());
    if (!_replaceOverlapping) {
        return;
    }
    // Taken after the move, so that older labels are compared with the place where this one really
    // rises. Both areas include the rest of the rise, so labels that would only meet later count
    // as overlapping too.
    const Engine::Rect area = label->Area();
    for (FloatingTextObj* other : floatingTextPool) {
        if (other == label || !other->IsActive()) {
            continue;
        }
        const Engine::Rect o = other->Area();
        if (o.x < area.x + area.w && area.x < o.x + o.w && o.y < area.y + area.h && area.y < o.y + o.h) {
            other->Deactive();
        }
    }
}

std::vector<Engine::Rect> FloatingTextPool::CoveredByControls() const {
    return _keepClearOf ? Engine::UiWidget::VisibleRectsUnder(*_keepClearOf) : std::vector<Engine::Rect>{};
}

}  // namespace Mirewick
