#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ObjectTemplate.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

class ListingObjUI;

/// A list of reusable entries (backpack slots, rewards, guest choices). Entries are never
/// destroyed: a cleared entry is handed out again before a new one is made.
class ListingPoolUI : public Engine::Component {
public:
    ListingPoolUI() = default;
    /// `templateObj` builds one entry; its root (or a child) carries the `ListingObjUI`.
    ListingPoolUI(Engine::ObjectTemplate templateObj, Engine::SceneObject* listParent)
        : _templateObj(std::move(templateObj)), _listParent(listParent) {}

    /// Starts a new, empty pool.
    void InitializePool();
    /// The first hidden entry, or a new one under the list; the caller shows it. Null when the
    /// template makes no entry.
    ListingObjUI* GetFromPool();
    /// Shows or hides the whole list.
    void SetActiveList(bool state);
    /// Hides the list and clears every entry.
    void ClearElement();

    const std::vector<ListingObjUI*>& Pool() const { return _pool; }

private:
    Engine::SceneObject* ListObject() const;

    Engine::ObjectTemplate _templateObj;
    Engine::SceneObject* _listParent = nullptr;
    std::vector<ListingObjUI*> _pool;
};

}  // namespace Mirewick
