#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace Mirewick::World {

class CraftingController;
class MapBuilding;
class MapDecoration;

/// The object info panel that opens when a map object is tapped. The panel knows no object
/// kinds: each object fills it through its own `SetPanelInfo`, calling these setters.
///
/// This declares the setters buildings and decorations use; the panel itself answers them.
class PanelObjectInfo : public Engine::Component {
public:
    virtual void SetIcon(const Engine::Sprite& icon) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetLevel(const std::string& level) = 0;
    /// The value line; hides the Pebbles amount.
    virtual void SetValue(const std::string& desc) = 0;
    /// Each button, once pressed, closes the panel and raises the matching edit channel for the
    /// object the panel was last filled for.
    virtual void SetModifyButton(MapBuilding* building) = 0;
    virtual void SetModifyButton(MapDecoration* decoration) = 0;
    virtual void SetUpgradeButton(MapBuilding* building) = 0;
    virtual void SetDestroyButton(MapBuilding* building) = 0;
    virtual void SetDestroyButton(MapDecoration* decoration) = 0;
    /// Shows the crafting tab button and hands the tab the controller.
    virtual void SetCraftingUI(CraftingController* controller) = 0;
    virtual void OpenCraftingPanel() = 0;

protected:
    PanelObjectInfo() = default;
};

}  // namespace Mirewick::World
