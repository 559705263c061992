#pragma once

#include <string>
#include "buildings/UpgradeBuildingPrompt.h"

#include "engine/ObjectTemplate.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

/// Builds the upgrade prompt in the game's look: a wooden board over the dimmed town with the
/// next level's picture, one line per change, the construction time with a clock, the price
/// and either the green upgrade button or the milestone that unlocks it.
///
/// Stable names, for input scripts: `UpgradeBuildingPrompt` (the root), `UpgradeBuildingBoard`,
/// `_upgradeTitleText`, `_upgradeBuildingIcon`, `_upgradeSlotList` with lines
/// `UpgradeInfoSlot` (`_txtTitle`, `_txtAmount`), `_upgradeTimerGO` / `_upgradeTimerText`,
/// `_upgradeLockedIndicator` / `_upgradeLockedText`, `_upgradePebblesPriceTag`,
/// `_upgradeShinyPebblesPriceTag`, `_confirmUpgradeButton`, `_closeUpgradeButton`.
class UpgradeBuildingPromptView {
public:
    /// Above the object info panel it is opened from.
    static constexpr int SORT_ORDER = 40;

    UpgradeBuildingPromptView() = delete;

    /// The prompt under `parent` (hidden), with every widget of `UpgradeBuildingPrompt::Authored`
    /// but the catalogue and the sounds, which the scene assembly chooses.
    static UpgradeBuildingPrompt::Authored Build(Engine::SceneObject& parent);

    /// One line: what changes on the left, by how much on the right. The object info panel's
    /// lines have the same look under their own name.
    static Engine::ObjectTemplate SlotTemplate(const std::string& name = "UpgradeInfoSlot");
};

}  // namespace Mirewick
