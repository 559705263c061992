#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/StaticEventsManager.h"
#include "engine/DateTime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "shop/ISkipTimePurchaseController.h"
#include "shop/ListingObjUITimer.h"
#include "time/IRuntimeTimerController.h"
#include "world/UnderConstructorUI.h"

namespace ConstructionTest {

/// A clock whose runtime second the test sets; its current time moves with it, as the game
/// clock's does.
class FakeClock : public Mirewick::IRuntimeTimerController {
public:
    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return true; }
    Engine::DateTime CurrentTime_DateTime() const override { return start.AddSeconds(double(runtime)); }
    std::int32_t CurrentRuntime_Second() const override { return runtime; }
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    Engine::DateTime LastPlayerLoginBefore() const override { return start; }

    Engine::DateTime Now() const { return CurrentTime_DateTime(); }

    /// Moves the clock to runtime second `s` and raises the tick, as the game clock does.
    void Tick(std::int32_t s) {
        runtime = s;
        Mirewick::StaticEventsManager::OnOneSecondRuntime.Invoke(s);
    }

    Engine::DateTime start = *Engine::DateTime::FromParts(2026, 5, 1, 12, 0, 0);
    std::int32_t runtime = 0;
};

/// The skip-time prompt as far as a caller sees it: it keeps what it was shown with.
class FakeSkipPrompt : public Mirewick::ISkipTimePurchaseController {
public:
    void ShowPrompt(Engine::DateTime finish, std::function<void(Engine::DateTime)> onPurchase) override {
        ++shown;
        finishTime = finish;
        onPurchaseSkipTime = std::move(onPurchase);
    }

    int shown = 0;
    std::optional<Engine::DateTime> finishTime;
    std::function<void(Engine::DateTime)> onPurchaseSkipTime;
};

/// The construction panel with plain widgets, hidden until a site opens it. Its hooks are
/// installed on the scene's next frame.
struct Panel {
    explicit Panel(Engine::Scene& scene) {
        Engine::SceneObject& ui = scene.CreateObject("UnderConstructionPanel");
        title = &ui.CreateChild("Title").AddComponent<Engine::UiText>();
        icon = &ui.CreateChild("Icon").AddComponent<Engine::UiImage>();
        Engine::SceneObject& timerObject = ui.CreateChild("Timer");
        slider = &timerObject.CreateChild("Bar").AddComponent<Engine::UiSlider>();
        timerText = &timerObject.CreateChild("Text").AddComponent<Engine::UiText>();
        timer = &timerObject.AddComponent<Mirewick::ListingObjUITimer>(slider, timerText);
        speedUp = &ui.CreateChild("SpeedUp").AddComponent<Engine::UiButton>();
        close = &ui.CreateChild("Close").AddComponent<Engine::UiButton>();

        Mirewick::World::UnderConstructorUI::Authored authored;
        authored.ui = &ui;
        authored.txtTitle = title;
        authored.buildingIcon = icon;
        authored.timerUI = timer;
        authored.speedUpButton = speedUp;
        authored.closeButton = close;
        component = &scene.CreateObject("UnderConstructorUI")
                         .AddComponent<Mirewick::World::UnderConstructorUI>(authored);
        component->SetOpeningAnimation([this] { ++openings; });
    }

    Engine::UiText* title = nullptr;
    Engine::UiImage* icon = nullptr;
    Engine::UiSlider* slider = nullptr;
    Engine::UiText* timerText = nullptr;
    Mirewick::ListingObjUITimer* timer = nullptr;
    Engine::UiButton* speedUp = nullptr;
    Engine::UiButton* close = nullptr;
    Mirewick::World::UnderConstructorUI* component = nullptr;
    int openings = 0;
};

/// The character a countdown glyph stands for: "markers/digit_7.svg" → "7".
inline std::string GlyphOf(const Engine::SceneObject& site, const std::string& part) {
    Engine::SceneObject* object = const_cast<Engine::SceneObject&>(site).FindInTree(part);
    if (object == nullptr) {
        return "?";
    }
    const std::string& path = object->GetComponent<Engine::SpriteRenderer>()->GetSprite().path;
    const std::string prefix = "markers/digit_";
    const std::size_t at = path.find(prefix);
    const std::size_t dot = path.rfind(".svg");
    if (at == std::string::npos || dot == std::string::npos) {
        return "?";
    }
    return path.substr(at + prefix.size(), dot - at - prefix.size());
}

/// The countdown as drawn, e.g. "01d01h" or "02m04s".
inline std::string Countdown(const Engine::SceneObject& site) {
    return GlyphOf(site, "FirstTens") + GlyphOf(site, "FirstOnes") + GlyphOf(site, "FirstLetter") +
           GlyphOf(site, "LastTens") + GlyphOf(site, "LastOnes") + GlyphOf(site, "LastLetter");
}

}  // namespace ConstructionTest
