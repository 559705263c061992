#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Engine {
class SceneObject;
class SpriteRenderer;
}  // namespace Engine

namespace Mirewick::World {

class IBaseGround;

/// One cell of a grid object's footprint: a child at a fixed cell offset from the object's pivot
/// cell, with a marker showing whether the cell under it may be used.
///
/// A marker is either one sprite tinted by a colour per state, or one sprite per state drawn in
/// its own colours. The game's footprints use the second kind: a free cell shows a green frame
/// with a tick, a blocked one a red hatched frame with a cross, so the two differ by shape as
/// well as by colour and nothing tints the picture of the object being placed.
///
/// Snaps reach cells only through the grid registered in `StaticInterface::MapInGridSystem`;
/// without a grid every cell counts as missing.
class GridSnap : public Engine::Component {
public:
    enum class GridPlacementState : std::int32_t {
        Normal = 0,
        Allowed = 1,
        Danger = 2,
    };
    using ColorTable = std::array<Engine::Color, 3>;
    /// One sprite per state, indexed like the colours.
    using SpriteTable = std::array<Engine::Sprite, 3>;

    /// Translucent white, green, red.
    static constexpr ColorTable DEFAULT_COLORS = {Engine::Color{1.0f, 1.0f, 1.0f, 0.5f},
                                                  Engine::Color{0.35f, 0.9f, 0.4f, 0.6f},
                                                  Engine::Color{0.95f, 0.3f, 0.25f, 0.6f}};
    /// For markers drawn in their own colours: the neutral one translucent, the others as drawn.
    static constexpr ColorTable SPRITE_MARKER_COLORS = {Engine::Color{1.0f, 1.0f, 1.0f, 0.5f},
                                                        Engine::Color::White(), Engine::Color::White()};
    /// While their object is being edited, markers draw over its picture (their frames leave the
    /// picture's middle clear), so a badge is never hidden behind a roof.
    static constexpr int EDITING_ORDER_IN_LAYER = 1;

    GridSnap() = default;
    explicit GridSnap(Engine::Vec2Int offset, Engine::SpriteRenderer* marker = nullptr,
                      ColorTable colors = DEFAULT_COLORS)
        : _sr(marker), _gridOffsetFromMain(offset), colorsState(colors) {}

    /// Makes a snap child of `owner` at `offset` cells from its pivot, with a marker sprite on
    /// the "Grid" sorting layer.
    static GridSnap& Create(Engine::SceneObject& owner, Engine::Vec2Int offset, const Engine::Sprite& marker,
                            ColorTable colors = DEFAULT_COLORS);
    /// The same with one sprite per state.
    static GridSnap& Create(Engine::SceneObject& owner, Engine::Vec2Int offset, const SpriteTable& markers,
                            ColorTable colors = SPRITE_MARKER_COLORS);
    /// The game's footprint markers: neutral, free (tick) and blocked (hatching and a cross).
    static SpriteTable PlacementMarkers();

    Engine::Vec2Int GridOffsetFromMain() const { return _gridOffsetFromMain; }
    IBaseGround* CurrentBase() const { return currentBase; }
    Engine::SpriteRenderer* Marker() const { return _sr; }
    Engine::Color ColorOf(GridPlacementState state) const { return colorsState[std::size_t(state)]; }
    const ColorTable& Colors() const { return colorsState; }
    /// Whether the marker changes sprite with its state.
    bool HasStateSprites() const { return _hasStateSprites; }
    const SpriteTable& StateSprites() const { return spritesState; }
    const Engine::Sprite& SpriteOf(GridPlacementState state) const {
        return spritesState[std::size_t(state)];
    }
    /// What the marker shows now.
    GridPlacementState CurrentState() const { return currentState; }
    /// Gives the marker one sprite per state and shows the current state's.
    void SetStateSprites(const SpriteTable& sprites);

    /// Resets the marker to `Normal` and shows or hides the snap.
    void SetActiveGrid(bool state);
    /// Looks up the cell under this snap for a pivot at `pivotGridPos` and colours the marker.
    void CheckingGridSnap(Engine::Vec2Int pivotGridPos);
    /// No cell under the snap (the object follows the finger).
    void SetNoGrid();
    bool CheckingIsAvailabePlacement() const;
    /// Reserves the cell found by the last check.
    void SnapObject();
    /// Looks up the cell for a pivot at `pivotGridPos` and reserves it, without testing it.
    void SnapObject(Engine::Vec2Int pivotGridPos);
    /// Frees the reserved cell and clears its map object.
    void CancelPlacement();
    void SetSpriteLayer(const std::string& layerName);
    void ModifySprite(const Engine::Sprite& sprite);

protected:
    void OnCreate() override;

private:
    void SetColor(GridPlacementState state);
    IBaseGround* LookUp(Engine::Vec2Int pivotGridPos) const;

    Engine::SpriteRenderer* _sr = nullptr;
    Engine::Vec2Int _gridOffsetFromMain;
    ColorTable colorsState = DEFAULT_COLORS;
    SpriteTable spritesState{};
    bool _hasStateSprites = false;
    GridPlacementState currentState = GridPlacementState::Normal;
    IBaseGround* currentBase = nullptr;
};

}  // namespace Mirewick::World
