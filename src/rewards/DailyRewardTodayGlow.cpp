#include "rewards/DailyRewardTodayGlow.h"

#include <cmath>
#include <numbers>

#include "engine/ui/UiImage.h"

namespace Mirewick {

float DailyRewardTodayGlow::OpacityAt(float seconds) {
    const float phase = std::fmod(seconds, PERIOD_SECONDS) / PERIOD_SECONDS;
    const float wave = 0.5f + 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase);
    return FAINTEST + (1.0f - FAINTEST) * wave;
}

void DailyRewardTodayGlow::OnEnable() {
    // Each showing starts bright, so the ring is at its most visible as the panel opens.
    _seconds = 0.0f;
    Engine::Color color = _ring.GetColor();
    color.a = OpacityAt(_seconds);
    _ring.SetColor(color);
}

void DailyRewardTodayGlow::OnUpdate(float dt) {
    _seconds = std::fmod(_seconds + dt, PERIOD_SECONDS);
    Engine::Color color = _ring.GetColor();
    color.a = OpacityAt(_seconds);
    _ring.SetColor(color);
}

}  // namespace Mirewick
