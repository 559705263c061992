#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class SceneObject;

/// A scene's table of its live objects, for `ObjectHandle`: one slot per object, reused after
/// the object is freed under a new generation, so that an old handle to the slot no longer
/// matches. Handles share the table, so one kept after its scene is gone still answers (none).
/// Used on the main thread only, like the scene.
class HandleTable {
public:
    HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    /// The object in that slot if the generation matches, else null.
    SceneObject* Resolve(std::uint32_t index, std::uint32_t generation) const {
        return index < _slots.size() && _slots[index].generation == generation ? _slots[index].object
                                                                               : nullptr;
    }
    std::size_t LiveCount() const { return _slots.size() - _free.size(); }

private:
    friend class SceneObject;
    void Add(SceneObject& object);
    void Remove(SceneObject& object);

    struct Slot {
        SceneObject* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
};

}  // namespace Engine
