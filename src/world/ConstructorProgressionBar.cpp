/*
 * Turns the seconds left on a construction into four digit sprites, two unit letters and the width
 * of a fill. InitializeBarValue places the bar and stores the whole time with the width per
 * second; OnValueUpdate reads both, so it has to come second, since with a whole time of zero the
 * bar shows as full. Sprites are replaced only when they differ from the one already on the
 * renderer.
 */
#include "world/ConstructorProgressionBar.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"

namespace Mirewick::World {

namespace {

/// The most one unit's two digit places can show.
constexpr double MAX_COUNT = 99.0;

}  // namespace

ConstructorProgressionBar::ConstructorProgressionBar(const Authored& authored)
    : _filledBarSprite(authored.filledBarSprite),
      _firstDivSprite(authored.firstDivSprite),
      _lastDivSprite(authored.lastDivSprite),
      _numbersSprites(authored.numbersSprites),
      _letterSprites(authored.letterSprites),
      _letterRenderers(authored.letterRenderers) {}

void ConstructorProgressionBar::InitializeBarValue(Engine::Vec2 worldPos, double fullProgressTime) {
    Object().SetWorldPosition({worldPos.x, worldPos.y + TRANSFORM_OFFSET_POS_Y, 0.0f});
    this->fullProgressTime = fullProgressTime;
    // A level built in no time has nothing to fill; it shows as complete.
    secondMultiply = fullProgressTime > 0.0 ? float(FULL_PROGRESSION_VALUE / fullProgressTime) : 0.0f;
}

void ConstructorProgressionBar::OnValueUpdate(float timeLeft) {
    // Written so that a wait already over (or a NaN) reads as zero rather than as negative digits.
    const double left = timeLeft > 0.0f ? double(timeLeft) : 0.0;

    double larger = double(MINUTES_TO_SECOND);
    double smaller = 1.0;
    LetterPrintTime largerLetter = LetterPrintTime::Minutes;
    LetterPrintTime smallerLetter = LetterPrintTime::Seconds;
    // The comparisons are strict, so a wait of exactly 86400 seconds reads 24 hours 0 minutes, and
    // exactly 3600 reads 60 minutes 0 seconds.
    if (left > double(DAY_TO_SECOND)) {
        larger = double(DAY_TO_SECOND);
        smaller = double(HOURS_TO_SECOND);
        largerLetter = LetterPrintTime::Days;
        smallerLetter = LetterPrintTime::Hours;
    } else if (left > double(HOURS_TO_SECOND)) {
        larger = double(HOURS_TO_SECOND);
        smaller = double(MINUTES_TO_SECOND);
        largerLetter = LetterPrintTime::Hours;
        smallerLetter = LetterPrintTime::Minutes;
    }

    // Both counts round down: 93600 seconds give 1 day, and the remaining 7200 give 2 hours. What
    // is left below the smaller unit is dropped, so the last fraction of a second already reads
    // zero.
    const double bigUnits = std::floor(left / larger);
    const double smallUnits = std::floor((left - std::floor(larger * bigUnits)) / smaller);
    // The cap comes after the smaller unit is worked out, so that unit still shows the true
    // remainder when the larger one is held at 99.
    ShowCount(_firstDivSprite, std::int64_t(std::min(bigUnits, MAX_COUNT)));
    ShowCount(_lastDivSprite, std::int64_t(std::clamp(smallUnits, 0.0, MAX_COUNT)));
    ShowLetter(_letterRenderers[0], largerLetter);
    ShowLetter(_letterRenderers[1], smallerLetter);

    if (fullProgressTime > 0.0) {
        // With 100 seconds in all and 25 left, 75 * 0.0262 gives a width of about 1.97. More time
        // left than the whole time would give a negative width, which becomes zero.
        _filledWidth = std::max(0.0f, float((fullProgressTime - left) * double(secondMultiply)));
    } else {
        _filledWidth = FULL_PROGRESSION_VALUE;
    }
    if (_filledBarSprite) {
        _filledBarSprite->SetSize({_filledWidth, FILLED_BAR_HEIGHT});
        // A sliced fill keeps its rounded ends at full size; an empty bar must not show them.
        _filledBarSprite->SetVisible(_filledWidth > 0.0f);
    }
}

void ConstructorProgressionBar::ShowCount(const std::array<Engine::SpriteRenderer*, 2>& renderers,
                                          std::int64_t count) {
    // A count below ten keeps zero tens, so 7 is drawn as 07, while 47 splits into 4 and 7. The
    // digits index the sprite array directly, so the count must lie within 0 to 99, as the
    // caller's limits ensure.
    std::int64_t tens = 0;
    std::int64_t ones = count;
    if (count > CONST_TEN - 1) {
        tens = count / CONST_TEN;
        ones = count - CONST_TEN * tens;
    }
    if (renderers[0] && renderers[0]->GetSprite() != _numbersSprites[std::size_t(tens)]) {
        renderers[0]->SetSprite(_numbersSprites[std::size_t(tens)]);
    }
    if (renderers[1] && renderers[1]->GetSprite() != _numbersSprites[std::size_t(ones)]) {
        renderers[1]->SetSprite(_numbersSprites[std::size_t(ones)]);
    }
}

void ConstructorProgressionBar::ShowLetter(Engine::SpriteRenderer* renderer, LetterPrintTime letter) {
    const Engine::Sprite& sprite = _letterSprites[std::size_t(letter)];
    if (renderer && renderer->GetSprite() != sprite) {
        renderer->SetSprite(sprite);
    }
}

}  // namespace Mirewick::World
