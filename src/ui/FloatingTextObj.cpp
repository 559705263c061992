/*
 * Runs one floating text through its life: ActiveText starts it at a point, each update lifts and
 * fades it, and Deactive makes it idle again. The motion lives in position, while Place writes a
 * copy held inside the canvas to the widget's layout, so the two can differ near an edge. Code
 * that changes position must call Place afterwards, because Area reads the layout.
 */
#include "ui/FloatingTextObj.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

// A widget on the object itself wins over _txt, so where there is a backdrop, it is the backdrop
// that gets moved, sized and faded. The result can be null, and callers check for that.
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
            // Has to come before Place, which needs the final size to keep the label on the
            // canvas. A text 300 wide gives 364; one 50 wide gives the minimum of 160.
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
        // Skipped when the label and its margins do not fit, since the lower bound would then
        // exceed the upper. A label 160 wide has half.x = 96, so on a canvas 1080 wide its centre
        // stays between 96 and 984.
        if (canvas.x > 2.0f * half.x) {
            layout.position.x = Engine::Clamp(layout.position.x, half.x, canvas.x - half.x);
        }
        if (canvas.y > 2.0f * half.y) {
            layout.position.y = Engine::Clamp(layout.position.y, half.y, canvas.y - half.y);
        }
    }
}

Engine::Rect FloatingTextObj::Area() const {
    Engine::UiWidget* label = Label();
    if (!label) {
        return {position.x, finalYPos, 0.0f, position.y - finalYPos};
    }
    const Engine::UiLayout& layout = label->Layout();
    const Engine::Vec2 half = layout.size * 0.5f;
    const Engine::Vec2 at = layout.position;
    const float risen = position.y - finalYPos;
    // The box is extended upward by the rise still to come. A 160 by 84 label centred at (300,
    // 200) with 40 left to rise gives x 220, y 118, width 160, height 124.
    return {at.x - half.x, at.y - half.y - risen, 2.0f * half.x, 2.0f * half.y + risen};
}

bool FloatingTextObj::MoveClearOf(const std::vector<Engine::Rect>& covered) {
    auto meets = [](const Engine::Rect& a, const Engine::Rect& b) {
        // Strict comparisons: rectangles that merely share an edge do not meet.
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    const Engine::UiSystem* ui = GetScene().Service<Engine::UiSystem>();
    const float bottomEdge = ui ? ui->CanvasSize().y : 1e9f;
    // Each step drops the label under the lowest control it meets; a few steps clear a column.
    for (std::size_t step = 0; step <= covered.size(); ++step) {
        const Engine::Rect area = Area();
        float drop = 0.0f;
        for (const Engine::Rect& r : covered) {
            if (meets(area, r)) {
                // Enough to put the top of the area one margin below the control. An area starting
                // at 100 over a control that ends at 130 needs 130 + 16 - 100 = 46.
                drop = std::max(drop, r.y + r.h + SCREEN_MARGIN - area.y);
            }
        }
        if (drop <= 0.0f) {
            return true;
        }
        if (area.y + area.h + drop > bottomEdge - SCREEN_MARGIN) {
            return false;
        }
        // Start, current and end heights shift together, so the rise keeps its length and the fade
        // its timing.
        initalPos.y += drop;
        position.y += drop;
        finalYPos += drop;
        Place();
    }
    return false;
}

void FloatingTextObj::OnUpdate(float dt) {
    if (!isActive) {
        return;
    }
    position.y -= dt * RISE_SPEED;
    Place();
    if (Engine::UiWidget* label = Label()) {
        const float risen = (initalPos.y - position.y) / MAX_POSITION_Y_DISTANCE;
        // Three quarters of the way up, alpha is 2 * 0.25 = 0.5.
        label->SetAlpha(risen < 0.5f ? 1.0f : Engine::Clamp(2.0f * (1.0f - risen), 0.0f, 1.0f));
    }
    if (position.y <= finalYPos) {
        Deactive();
    }
}

}  // namespace Mirewick
