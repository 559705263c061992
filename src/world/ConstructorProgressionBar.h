#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Engine {
class SpriteRenderer;
}

namespace Mirewick::World {

/// The bar under a construction site: a fill that grows from empty to `FULL_PROGRESSION_VALUE`
/// world units as construction nears its end, and a two-unit countdown drawn from digit sprites
/// (days and hours above a day, hours and minutes above an hour, minutes and seconds otherwise).
///
/// Each unit has two digit places, so a count is shown up to 99; construction times are authored
/// well below that, and a longer time left (a damaged save) reads 99 rather than indexing past
/// the digit sprites. The unit letters beside the digits follow the units in use.
class ConstructorProgressionBar : public Engine::Component {
public:
    static constexpr std::int64_t DAY_TO_SECOND = 86400;
    static constexpr std::int64_t HOURS_TO_SECOND = 3600;
    static constexpr std::int64_t MINUTES_TO_SECOND = 60;
    static constexpr float TRANSFORM_OFFSET_POS_Y = -0.5f;
    static constexpr float FILLED_BAR_HEIGHT = 0.42f;
    static constexpr float FULL_PROGRESSION_VALUE = 2.62f;
    static constexpr int CONST_TEN = 10;

    enum class LetterPrintTime : std::int32_t { Days = 0, Hours = 1, Minutes = 2, Seconds = 3 };

    /// The bar's authored pieces. Missing renderers are simply not drawn.
    struct Authored {
        /// Drawn sliced; its width is the progress.
        Engine::SpriteRenderer* filledBarSprite = nullptr;
        /// Tens and ones of the larger unit.
        std::array<Engine::SpriteRenderer*, 2> firstDivSprite{};
        /// Tens and ones of the smaller unit.
        std::array<Engine::SpriteRenderer*, 2> lastDivSprite{};
        /// Index = digit.
        std::array<Engine::Sprite, 10> numbersSprites{};
        /// Index = `LetterPrintTime`.
        std::array<Engine::Sprite, 4> letterSprites{};
        /// Letters after the larger and the smaller unit; optional.
        std::array<Engine::SpriteRenderer*, 2> letterRenderers{};
    };

    ConstructorProgressionBar() = default;
    explicit ConstructorProgressionBar(const Authored& authored);

    /// Puts the bar under the anchor cell at `worldPos` and scales the fill to the whole time.
    void InitializeBarValue(Engine::Vec2 worldPos, double fullProgressTime);
    /// Shows `timeLeft` seconds: the two-unit countdown and the fill.
    void OnValueUpdate(float timeLeft);

    double FullProgressTime() const { return fullProgressTime; }
    /// Bar width per second of construction.
    float SecondMultiply() const { return secondMultiply; }
    /// Width of the fill as last shown.
    float FilledWidth() const { return _filledWidth; }

private:
    /// Both digits of a count of one unit on a pair of renderers.
    void ShowCount(const std::array<Engine::SpriteRenderer*, 2>& renderers, std::int64_t count);
    void ShowLetter(Engine::SpriteRenderer* renderer, LetterPrintTime letter);

    Engine::SpriteRenderer* _filledBarSprite = nullptr;
    std::array<Engine::SpriteRenderer*, 2> _firstDivSprite{};
    std::array<Engine::SpriteRenderer*, 2> _lastDivSprite{};
    std::array<Engine::Sprite, 10> _numbersSprites{};
    std::array<Engine::Sprite, 4> _letterSprites{};
    float secondMultiply = 0.0f;
    double fullProgressTime = 0.0;

    std::array<Engine::SpriteRenderer*, 2> _letterRenderers{};
    float _filledWidth = 0.0f;
};

}  // namespace Mirewick::World
