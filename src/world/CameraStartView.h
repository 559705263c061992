#pragma once

#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick::World {

class CameraController;
class MapInGridSystem;

/// Where the world camera looks when a town is loaded: the player's buildings and ponds inside
/// the part of the screen that the main interface leaves free.
///
/// The camera starts on the grid's centre, and a returning player's first buildings often stand
/// near it, where the counters and the round buttons cover them: their bubbles would float
/// between the button captions and a tap on a roof would press a button. So once the game is
/// ready the view moves just as far as it takes to bring what is built into the largest rectangle
/// of the screen that no control covers, zooming out a little when that is not enough. A town
/// with nothing built keeps its centre in the middle of the screen.
class CameraStartView : public Engine::Component {
public:
    /// World units kept free around what is built (a bubble above a roof, a finger's width).
    static constexpr float MARGIN = 0.5f;
    /// How far the start view may zoom out, as a multiple of the camera's size, to fit the town.
    static constexpr float MAX_ZOOM_OUT_FACTOR = 1.5f;

    struct View {
        Engine::Vec2 position;
        float orthographicSize = 0.0f;
    };

    /// `interfaceRoot`: the widget tree whose visible controls the town is kept clear of (none:
    /// the whole screen is free).
    CameraStartView(CameraController& camera, MapInGridSystem& grid, Engine::SceneObject* interfaceRoot);

    /// The largest rectangle of `screen` that meets none of `covered` (all in one space).
    static Engine::Rect LargestClearRect(Engine::Rect screen, const std::vector<Engine::Rect>& covered);
    /// The view that shows `built` (a world rectangle) inside `clear` (a rectangle of the
    /// camera's viewport, in screen pixels), moved as little as it can from `from`, at `from`'s
    /// size or larger, but never larger than `maxSize`; centred in `clear` when it cannot fit.
    static View Frame(View from, Engine::Rect viewport, Engine::Rect built, Engine::Rect clear,
                      float maxSize);

    /// The world rectangle of the buildings (their pictures included) and pond tiles on the
    /// grid; false when nothing is built.
    bool BuiltArea(Engine::Rect& area) const;
    /// The screen rectangles of the interface's visible controls.
    std::vector<Engine::Rect> ControlsOnScreen() const;
    /// Moves the camera as described above; false when nothing is built.
    bool FrameTown();

protected:
    void OnCreate() override;

private:
    CameraController& _camera;
    MapInGridSystem& _grid;
    Engine::SceneObject* _interfaceRoot;
    Engine::Subscription _gameReady;
};

}  // namespace Mirewick::World
