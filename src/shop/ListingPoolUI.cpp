/*
 * Hands out list entries, reusing hidden ones before instantiating the template. An entry counts
 * as free while its own IsActive is false, so callers take and return entries by showing and
 * clearing them.
 */
#include "shop/ListingPoolUI.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "shop/ListingObjUI.h"

namespace Mirewick {

void ListingPoolUI::InitializePool() {
    // Only the pointers are forgotten; the entries' objects are not destroyed here.
    _pool.clear();
}

Engine::SceneObject* ListingPoolUI::ListObject() const {
    return _listParent ? _listParent : &Object();
}

// The entry comes back still hidden: show it before asking again, or the same one is returned.
ListingObjUI* ListingPoolUI::GetFromPool() {
    for (ListingObjUI* entry : _pool) {
        if (!entry->IsActive()) {
            return entry;
        }
    }
    if (!_templateObj.IsValid()) {
        Engine::Log::Error("the list has no entry template");
        return nullptr;
    }
    Engine::SceneObject& made = GetScene().Instantiate(_templateObj, ListObject());
    ListingObjUI* entry = made.GetComponentInChildren<ListingObjUI>(true);
    if (entry == nullptr) {
        Engine::Log::Error("the list's entry template '" + _templateObj.name + "' has no list entry");
        made.Destroy();
        return nullptr;
    }
    _pool.push_back(entry);
    return entry;
}

void ListingPoolUI::SetActiveList(bool state) {
    ListObject()->SetActive(state);
}

void ListingPoolUI::ClearElement() {
    // The list stays hidden until SetActiveList(true).
    SetActiveList(false);
    for (ListingObjUI* entry : _pool) {
        entry->ClearElement();
    }
}

}  // namespace Mirewick
