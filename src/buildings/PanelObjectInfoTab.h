#pragma once

namespace Mirewick::World {

/// One tab of the object info panel (information, crafting, bank deposit, food cart). The panel
/// shows exactly one tab at a time, except right after opening, when the information tab is
/// shown beside the crafting tab of an idle crafting building.
class PanelObjectInfoTab {
public:
    virtual ~PanelObjectInfoTab() = default;

    /// Shows (true) or hides the tab's content.
    virtual void SetActiveTab(bool state) = 0;

protected:
    PanelObjectInfoTab() = default;
};

}  // namespace Mirewick::World
