#include "ui/FloatingTextObj.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

Engine::UiWidget* FloatingTextObj::Label() const {
    if (auto* w = Object().GetComponent<Engine::UiWidget>()) {
        return w;
    }
    return _txt;
}

void FloatingTextObj::Initialize() {
    isActive = false;
    Object().SetActive(false);
}

void FloatingTextObj::ActiveText(const std::string& txt, Engine::Vec2 screenPos, Text_State state) {
    const Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>();
    initalPos = ui ? ui->ScreenToReference(screenPos) : screenPos;
    finalYPos = initalPos.y - MAX_POSITION_Y_DISTANCE;
    position = initalPos;
    if (_txt) {
        _txt->SetText(txt);
        _txt->SetColor(state == Text_State::Invalid ? invalidColor : normalColor);
    }
    if (Engine::UiWidget* label = Label()) {
        label->SetAlpha(1.0f);
        // A backdrop under the text grows with it.
        if (_txt && label != _txt) {
            label->Layout().size.x = std::max(160.0f, _txt->PreferredSize().x + 64.0f);
        }
    }
    Place();
    isActive = true;
    Object().SetActive(true);
}

void FloatingTextObj::Deactive() {
    isActive = false;
    Object().SetActive(false);
}

void FloatingTextObj::Place() {
    Engine::UiWidget* label = Label();
    if (!label) {
        return;
    }
    Engine::UiLayout& layout = label->Layout();
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {0.0f, 0.0f};
    layout.pivot = {0.5f, 0.5f};
    layout.position = position;
    // A text raised at a finger near the edge still reads whole: it stays on screen.
    if (const Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>()) {
        const Engine::Vec2 canvas = ui->CanvasSize();
        const Engine::Vec2 half = layout.size * 0.5f + Engine::Vec2{SCREEN_MARGIN, SCREEN_MARGIN};
        if (canvas.x > 2.0f * half.x) {
            layout.position.x = Engine::Clamp(layout.position.x, half.x, canvas.x - half.x);
        }
        if (canvas.y > 2.0f * half.y) {
            layout.position.y = Engine::Clamp(layout.position.y, half.y, canvas.y - half.y);
        }
    }
}

void FloatingTextObj::OnUpdate(float dt) {
    if (!isActive) {
        return;
    }
    position.y -= dt * RISE_SPEED;
    Place();
    if (Engine::UiWidget* label = Label()) {
        const float risen = (initalPos.y - position.y) / MAX_POSITION_Y_DISTANCE;
        label->SetAlpha(risen < 0.5f ? 1.0f : Engine::Clamp(2.0f * (1.0f - risen), 0.0f, 1.0f));
    }
    if (position.y <= finalYPos) {
        Deactive();
    }
}

}  // namespace Mirewick
