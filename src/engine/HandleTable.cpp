/*
 * Hands each object a slot index and the slot's current generation, and takes the slot back when
 * the object is removed.
 */
#include "engine/HandleTable.h"

#include "engine/SceneObject.h"

namespace Engine {

void HandleTable::Add(SceneObject& object) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = std::uint32_t(_slots.size());
        _slots.push_back({});
    }
    _slots[index].object = &object;
    object._handleIndex = index;
    object._handleGeneration = _slots[index].generation;
}

void HandleTable::Remove(SceneObject& object) {
    Slot& slot = _slots[object._handleIndex];
    slot.object = nullptr;
    // Raised before the slot can be reused: a handle holding generation 0 fails once the slot is
    // at 1.
    ++slot.generation;
    _free.push_back(object._handleIndex);
}

}  // namespace Engine
