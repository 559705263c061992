/*
 * Shows and hides the seated audience of the theatre as visitors come and go. Figures are grouped
 * by building level; a visit switches only the current level's group, while setup and removal from
 * the map hide all groups.
 */
#include "buildings/BuildingOpenTheater.h"

#include <utility>

#include "buildings/IdleIncomeIndicator.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"

namespace Mirewick::World {

namespace {

void Show(const BuildingOpenTheater::OpenTheaterFrogSprite& audience, bool state) {
    for (Engine::SpriteRenderer* frog : audience.FrogSprites) {
        if (frog) {
            frog->Object().SetActive(state);
        }
    }
}

}  // namespace

void BuildingOpenTheater::SetAudience(std::vector<OpenTheaterFrogSprite> audience) {
    frogSpritesPerLevel = std::move(audience);
    for (const OpenTheaterFrogSprite& level : frogSpritesPerLevel) {
        Show(level, false);
    }
}

void BuildingOpenTheater::OnFrogVisit(int count, bool isActive) {
    MapBuilding::OnFrogVisit(count, isActive);
    // A departure hides the audience only when no slot is taken. With slots {false, true, false}
    // the method returns at the second one and the figures stay visible.
    if (!isActive && IdleIncome()) {
        for (bool occupied : IdleIncome()->GetCurrentVisitorsSlotState()) {
            if (occupied) {
                return;  // the show goes on for the frogs still watching
            }
        }
    }
    for (const OpenTheaterFrogSprite& level : frogSpritesPerLevel) {
        // Only the first group with the current level is switched; without a match nothing
        // changes.
        if (level.LevelBuilding == LevelBuilding()) {
            Show(level, isActive);
            return;
        }
    }
}

void BuildingOpenTheater::DeactiveSceneObject() {
    MapBuilding::DeactiveSceneObject();
    // Hides the groups of all levels, so the result does not depend on which level was showing.
    for (const OpenTheaterFrogSprite& level : frogSpritesPerLevel) {
        Show(level, false);
    }
}

}  // namespace Mirewick::World
