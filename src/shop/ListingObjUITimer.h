#pragma once

#include <cstdint>
#include <string>

#include "core/TextFormat.h"
#include "engine/Component.h"

namespace Engine {
class UiSlider;
class UiText;
}  // namespace Engine

namespace Mirewick {

/// A countdown row: a bar that fills from the start of a wait to its end and a two-unit text of
/// the time left ("01 d : 05 h", "00 m : 45 s"). Times are runtime seconds of the game clock.
///
/// Give it the full length first (`SetFullTimeProgress`), then the second the wait ends
/// (`InitializeTimer`), then the current second on every tick (`SetTimer`).
class ListingObjUITimer : public Engine::Component {
public:
    static constexpr std::int64_t DAY_TO_SECOND = TextFormat::DAY_TO_SECOND;
    static constexpr std::int64_t HOURS_TO_SECOND = TextFormat::HOURS_TO_SECOND;
    static constexpr std::int64_t MINUTES_TO_SECOND = TextFormat::MINUTES_TO_SECOND;
    static constexpr std::int64_t MAX_ZERO_HELPER = TextFormat::MAX_ZERO_HELPER;
    static constexpr const char* ZERO_STR = TextFormat::ZERO_STR;

    ListingObjUITimer() = default;
    ListingObjUITimer(Engine::UiSlider* timerProgressionBar, Engine::UiText* timerText)
        : _timerProgressionBar(timerProgressionBar), _timerText(timerText) {}

    bool IsInitialize() const { return isInitialize; }

    /// The wait's whole length in seconds; the timer needs `InitializeTimer` again after it.
    void SetFullTimeProgress(float fullTimeProgress);
    /// The runtime second the wait ends: the bar runs from its start to its end.
    void InitializeTimer(float finishTime);
    /// Shows the state at runtime second `second`; `timeCharState` adds the unit letters.
    void SetTimer(float second, bool timeCharState);
    /// An empty bar with a message instead of a countdown.
    void SetTimerOnProgress(const std::string& onProgressString);

    float FinishTime() const { return finishTime; }

private:
    Engine::UiSlider* _timerProgressionBar = nullptr;
    Engine::UiText* _timerText = nullptr;
    float fullTimeProgress = 0.0f;
    float finishTime = 0.0f;
    bool isInitialize = false;
};

}  // namespace Mirewick
