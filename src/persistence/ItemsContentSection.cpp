/*
 * Turns the entries of "Items" into heap-allocated records that `_items` owns and `_storage` lists
 * in the same order. An entry's fields are all read before a bad ID drops it, so one load can
 * report several mistakes.
 */
#include "persistence/ItemsContentSection.h"

#include "core/ContentLoadContext.h"
#include "core/ContentReaders.h"

namespace Mirewick {

void ItemsContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    ContentReaders::DuplicateIDs ids("item ID");
    std::vector<ContentNode> entries = root.Array("Items");
    if (entries.empty() && root.Field("Items").Exists()) {
        root.Field("Items").Error("needs at least one item");
    }
    for (const ContentNode& entry : entries) {
        if (!entry.ExpectObject()) {
            continue;
        }
        auto item = std::make_unique<SO_PlayerItemData>();
        std::optional<std::string> id = entry.String("Item_ID");
        std::optional<std::string> name = entry.String("Item_Name");
        item->Item_Description = entry.String("Item_Description", "");
        std::optional<std::string> icon = context.Picture(entry, "ItemIcon");
        // A sprite that is given but yields no path stays empty; it does not fall back to the
        // icon.
        if (entry.Has("ItemWorldSprite")) {
            item->ItemWorldSprite = context.Picture(entry, "ItemWorldSprite").value_or("");
        } else {
            item->ItemWorldSprite = icon.value_or("");
        }
        entry.RejectUnknownFields();

        if (id && id->empty()) {
            entry.Field("Item_ID").Error("empty item ID");
            // Reset so that the check below drops the entry without registering an empty ID.
            id.reset();
        }
        if (name && name->empty()) {
            entry.Field("Item_Name").Error("empty item name");
        }
        if (!id || !ids.Add(*id, entry.Field("Item_ID"))) {
            continue;
        }
        item->Item_ID = *id;
        item->Item_Name = name.value_or("");
        item->ItemIcon = icon.value_or("");
        // Must come before the move, which leaves `item` null; the record's address survives
        // growth of `_items`.
        _storage.AllPlayerItems.push_back(item.get());
        _items.push_back(std::move(item));
    }
}

}  // namespace Mirewick
