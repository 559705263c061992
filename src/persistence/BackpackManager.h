#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "persistence/IBackpackSlotList.h"
#include "persistence/PlayerBackpackData.h"
#include "persistence/SO_PlayerItemDataStorage.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {
class SO_ID;
}

namespace Mirewick::World {

/// Builds the backpack on its first frame (amounts loaded from the save), installs the backpack
/// lookups of `StaticPlayerBackpack`, and shows the backpack panel: one slot per item the player
/// holds, with its icon and "x" and the amount.
///
/// The panel's widgets are given as references: the panel object, its opening animation, the
/// open and close buttons (wired on the first frame to `SetPanelState`) and the slot list.
class BackpackManager : public Engine::Component {
public:
    static constexpr const char* ITEM_AMOUNT_STRING = TrMark("x");

    struct References {
        /// The panel, shown and hidden as a whole.
        Engine::SceneObject* ui = nullptr;
        /// Plays the panel's opening animation.
        std::function<void()> animationPanel;
        Engine::UiButton* openPanelButton = nullptr;
        Engine::UiButton* closePanelButton = nullptr;
        IBackpackSlotList* itemSlotPool = nullptr;
        const SO_PlayerItemDataStorage* itemDataStorage = nullptr;
        const SO_ID* sfxOnOpenUI = nullptr;
        const SO_ID* sfxOnCloseUI = nullptr;
    };

    explicit BackpackManager(References refs) : _refs(std::move(refs)) {}

    /// Shows (and refreshes) or hides the panel, with its sound, and announces the panel state.
    void SetPanelState(bool state);
    /// Fills the slot list from the backpack: items with an amount above 0, in backpack order.
    void RefreshSlots();

    /// Null until the first frame has built it.
    const std::shared_ptr<PlayerBackpackData>& Backpack() const { return _backpackData; }

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    References _refs;
    std::shared_ptr<PlayerBackpackData> _backpackData;
    std::vector<Engine::Subscription> _buttonActions;
};

}  // namespace Mirewick::World
