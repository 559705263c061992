#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class UiText;
class UiWidget;
}  // namespace Engine

namespace Mirewick {

/// A short text that rises and fades over the town or the interface ("+120", "Not Enough
/// Pebbles"). Pooled by `FloatingTextPool`.
///
/// The label is an interface widget on the object (or its `_txt`), placed by its centre in
/// reference pixels; it rises `MAX_POSITION_Y_DISTANCE` at `RISE_SPEED` and frees itself, so a
/// label lives about two seconds. It fades over the second half of the rise. Near the screen's
/// edge it is moved in, so that it always reads whole.
class FloatingTextObj : public Engine::Component {
public:
    enum class Text_State : std::int32_t { Normal = 0, Invalid = 1 };
    /// World: the position is in world units. Screen: in screen pixels.
    enum class Position_State : std::int32_t { World = 0, Screen = 1 };

    static constexpr float MAX_POSITION_Y_DISTANCE = 40.0f;
    /// Reference pixels per second.
    static constexpr float RISE_SPEED = 20.0f;
    /// Reference pixels kept between the label and the screen's edge.
    static constexpr float SCREEN_MARGIN = 16.0f;

    Engine::UiText* _txt = nullptr;
    Engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color invalidColor{1.0f, 0.36f, 0.3f, 1.0f};

    bool IsActive() const { return isActive; }

    /// Hides the label.
    void Initialize();
    /// Shows `txt` centred on a screen point (screen pixels), in the colour of `state`.
    void ActiveText(const std::string& txt, Engine::Vec2 screenPos, Text_State state);
    void Deactive();

    /// Where the label is now, in reference pixels (y grows downward).
    Engine::Vec2 Position() const { return position; }
    /// The reference rectangle the label covers from where it is now to the end of its rise.
    Engine::Rect Area() const;
    /// Moves the label down, as a whole rise, until its area meets none of `covered` (reference
    /// rectangles), as long as it stays on screen; false when it could not be cleared.
    bool MoveClearOf(const std::vector<Engine::Rect>& covered);

protected:
    void OnUpdate(float dt) override;

private:
    Engine::UiWidget* Label() const;
    void Place();

    bool isActive = false;
    Engine::Vec2 initalPos{};
    /// Height the label frees itself at: the start less the rise (the screen's y grows downward).
    float finalYPos = 0.0f;
    Engine::Vec2 position{};
};

}  // namespace Mirewick
