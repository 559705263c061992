#pragma once

#include <vector>

#include "core/ObjPoolingManager.h"
#include "engine/ObjectTemplate.h"
#include "guests/GuestUIManager.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

class GuestsContentSection;

/// Builds the guest panel in the game's look: a wooden board over the dimmed town with the
/// picnic mat's places on a blanket, the take-back and set-out buttons, the chooser of backpack
/// items below, and the view of a guest's reward.
///
/// Stable names: `GuestPanel`, `_btnClose`, `_btnConfirm`, `_btnRemovePlacedItem`,
/// `_pnlItemPlacementGO`, `_btnCancelPlaceItem`, `_pnlGuestReward`, `_btnClaimReward`, and the
/// pooled entries `GuestPlacementSlot_<index>`, `GuestChoiceSlot_<item ID>`,
/// `GuestRewardSlot_<n>`.
class GuestPanelView {
public:
    static constexpr int SORT_ORDER = 20;

    GuestPanelView() = delete;

    /// The panel under `parent` (hidden), with `matSlots` places.
    static GuestUIManager::References Build(Engine::SceneObject& parent, int matSlots);
    /// The sounds from the content.
    static void ApplyContent(GuestUIManager::References& refs, const GuestsContentSection& content);

    static std::vector<ObjPoolingTemplate> PoolTemplates();
    static Engine::ObjectTemplate PlacementTemplate();
    static Engine::ObjectTemplate ChoiceTemplate();
    static Engine::ObjectTemplate RewardTemplate();
};

}  // namespace Mirewick
