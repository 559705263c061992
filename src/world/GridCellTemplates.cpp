/*
 * Supplies the templates for the two kinds of ground cell, each a name paired with a function that
 * creates the cell under a given parent and attaches its parts. Both kinds get a sprite, a
 * one-unit collider and a BaseGround; a playable cell also gets a hidden grid overlay, which its
 * BaseGround is given.
 */
#include <cstdint>
#include "world/GridCellTemplates.h"

#include <string>

#include "engine/BoxCollider2D.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "world/BaseGround.h"

namespace Mirewick::World {

namespace {

constexpr int GRASS_VARIANTS = 4;

}  // namespace

Engine::ObjectTemplate GridCellTemplates::BaseGroundTemplate() {
    // The counter lives in the function object, hence mutable, so the grass depends on the order
    // of creation and not on the cell's position.
    return {"BaseGround",
            [made = 0](Engine::Scene& scene, Engine::SceneObject* parent) mutable -> Engine::SceneObject& {
                Engine::SceneObject& cell = scene.CreateObject("BaseGround", parent);
                // A scrambled sequence: a plain stride lines variants up in rows whenever the
                // column height shares a factor with it, and the meadow looks striped.
                const std::uint32_t h = std::uint32_t(made++) * 2654435761u;
                // The low bits are shifted away because the product's lowest two simply count 0,
                // 1, 2, 3 along with the counter. The first cell gets variant 0 and the second
                // variant 3.
                const int variant = int((h >> 13) % GRASS_VARIANTS);
                auto& ground = cell.AddComponent<Engine::SpriteRenderer>(
                    Engine::Sprite("ground/grass_" + std::to_string(variant) + ".svg"));
                ground.SetSortingLayer("Ground");
                cell.AddComponent<Engine::BoxCollider2D>(Engine::Vec2{1.0f, 1.0f});

                Engine::SceneObject& overlay = cell.CreateChild("GridOverlay");
                auto& lines =
                    overlay.AddComponent<Engine::SpriteRenderer>(Engine::Sprite("ground/grid_cell.svg"));
                lines.SetSortingLayer("Objects");
                // The overlay starts inactive, so the lines stay hidden until it is activated.
                overlay.SetActive(false);

                cell.AddComponent<BaseGround>(&overlay);
                return cell;
            }};
}

Engine::ObjectTemplate GridCellTemplates::BoundBaseGroundTemplate() {
    return {"BoundBaseGround", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& cell = scene.CreateObject("BoundBaseGround", parent);
                auto& bushes = cell.AddComponent<Engine::SpriteRenderer>(Engine::Sprite("ground/border.svg"));
                bushes.SetSortingLayer("Ground");
                cell.AddComponent<Engine::BoxCollider2D>(Engine::Vec2{1.0f, 1.0f});
                cell.AddComponent<BaseGround>();
                return cell;
            }};
}

}  // namespace Mirewick::World
