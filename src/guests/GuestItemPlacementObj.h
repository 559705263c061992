#pragma once

#include <functional>
#include <string>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
}  // namespace Engine

namespace Mirewick {
class SO_PlayerItemData;
}

/// One place on the guest panel's picnic mat: the item set there, if any, and a highlight while
/// it is the place the next chosen item goes to. Named `GuestPlacementSlot_<index>`.
class GuestItemPlacementObj : public Engine::Component {
public:
    static constexpr const char* NAME_PREFIX = "GuestPlacementSlot_";

    GuestItemPlacementObj(Engine::UiImage* imgItem, Engine::UiButton* btnObjChoose,
                          Engine::SceneObject* highlightGO, Engine::Vec2 imageSize)
        : _imgItem(imgItem), _btnObjChoose(btnObjChoose), _highlightGO(highlightGO), imageSize(imageSize) {}

    /// A tap first clears the previous highlight, then shows this one's, then reports the index.
    void Initialization(std::function<void(int)> onClicked, int itemPlacementIndex,
                        std::function<void()> onRemovePreviousHighlight);
    /// Ignored for none.
    void SetItem(const Mirewick::SO_PlayerItemData* item);
    void DefaultSetUp();
    /// The item's ID, or "".
    std::string GetItemDataID() const;
    const Mirewick::SO_PlayerItemData* ItemData() const { return itemData; }
    void SetHighlightUIState(bool state);
    bool IsHighlighted() const;

protected:
    void OnDisable() override;

private:
    Engine::UiImage* _imgItem;
    Engine::UiButton* _btnObjChoose;
    Engine::SceneObject* _highlightGO;
    Engine::Vec2 imageSize;
    const Mirewick::SO_PlayerItemData* itemData = nullptr;
    Engine::Subscription _click;
};
