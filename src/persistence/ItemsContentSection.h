#pragma once

#include <memory>
#include <vector>

#include "core/ContentSection.h"
#include "persistence/SO_PlayerItemDataStorage.h"

namespace Mirewick {

/// "items.json": every item kind of the backpack, in backpack order.
///
///     { "Items": [ { "Item_ID": "Tea", "Item_Name": "Tea", "Item_Description": "…",
///                    "ItemIcon": "items/Tea.svg", "ItemWorldSprite": "items/Tea.svg" } ] }
///
/// `ItemWorldSprite` defaults to the icon.
class ItemsContentSection : public ContentSection {
public:
    std::string FileName() const override { return "items.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;

    const SO_PlayerItemDataStorage& Storage() const { return _storage; }

private:
    std::vector<std::unique_ptr<SO_PlayerItemData>> _items;
    SO_PlayerItemDataStorage _storage;
};

}  // namespace Mirewick
