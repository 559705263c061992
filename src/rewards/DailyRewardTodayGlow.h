#pragma once

#include "engine/Component.h"

namespace Engine {
class UiImage;
}

namespace Mirewick {

/// The glowing ring around the day that can be claimed now: it breathes, fading between soft and
/// full, so the one live tile draws the eye among days that all look alike otherwise.
///
/// It only changes the ring's transparency, never its size, so the panel's layout is the same at
/// every moment. It runs only while its ring shows (the tile hides it once claimed).
class DailyRewardTodayGlow : public Engine::Component {
public:
    /// Seconds of one breath, and the faintest the ring gets (1 is solid).
    static constexpr float PERIOD_SECONDS = 1.2f;
    static constexpr float FAINTEST = 0.55f;

    explicit DailyRewardTodayGlow(Engine::UiImage& ring) : _ring(ring) {}

    /// The ring's opacity `seconds` into a breath: solid at 0, faintest half a period later.
    static float OpacityAt(float seconds);

protected:
    void OnEnable() override;
    void OnUpdate(float dt) override;

private:
    Engine::UiImage& _ring;
    float _seconds = 0.0f;
};

}  // namespace Mirewick
