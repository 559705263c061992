#pragma once

#include "engine/Math.h"

namespace Mirewick {
class SO_DecorationID;
class SO_GridShopItem;
}  // namespace Mirewick

namespace Mirewick::World {

class GridObject;

/// What the shop asks of the map object builder while the player places copies of a building
/// or decoration before paying: add a copy, count and undo copies, abandon or commit the batch,
/// and hand out a free pooled decoration to drag as the ghost.
///
/// The builder checks neither prices nor limits; the shop does both before every call.
class IPurchaseBatchBuilder {
public:
    /// The answer of `UndoPlacement` when there was nothing to undo.
    static constexpr Engine::Vec3 NULL_POSITION{-100.0f, -100.0f, -100.0f};

    virtual ~IPurchaseBatchBuilder() = default;

    /// One more copy at `matrixPos`, whose cells the ghost has just committed.
    virtual void InstantiateByPurchasedItem(const SO_GridShopItem& item, Engine::Vec2Int matrixPos) = 0;
    /// Copies in the batch.
    virtual int GetPurchaseAmount() = 0;
    /// Removes the last copy; the world position of its first cell, or `NULL_POSITION`.
    virtual Engine::Vec3 UndoPlacement() = 0;
    /// Abandons the batch, removing every copy.
    virtual void ResetBuilder() = 0;
    /// Commits the batch; the caller has taken the payment.
    virtual void PurchasingData() = 0;
    /// The grid object of a free pooled decoration of this variant, or null.
    virtual GridObject* GetDecorationGridObject(const SO_DecorationID& id) = 0;
};

}  // namespace Mirewick::World
