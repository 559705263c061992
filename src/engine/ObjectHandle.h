#pragma once

#include <cstdint>
#include <memory>

#include "engine/HandleTable.h"

namespace Engine {

class SceneObject;

/// A reference to a scene object that is safe to keep beyond the frame: it gives the object
/// while it exists and null once it is freed (at the end of the frame it was destroyed in, or
/// with its scene), even when the memory now holds another object. Pools, callbacks that answer
/// later and panels bound to an object keep these instead of pointers. Main thread only.
class ObjectHandle {
public:
    ObjectHandle() = default;
    /// A handle to `object`; empty for null.
    explicit ObjectHandle(const SceneObject* object);

    /// The object, or null once it is freed (or for an empty handle).
    SceneObject* Get() const { return _table ? _table->Resolve(_index, _generation) : nullptr; }
    SceneObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Handles of the same object are equal, whether it still exists or not.
    bool operator==(const ObjectHandle& o) const {
        return _table == o._table && _index == o._index && _generation == o._generation;
    }
    void Reset() { *this = ObjectHandle(); }

private:
    friend class SceneObject;
    ObjectHandle(std::shared_ptr<const HandleTable> table, std::uint32_t index, std::uint32_t generation)
        : _table(std::move(table)), _index(index), _generation(generation) {}

    std::shared_ptr<const HandleTable> _table;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace Engine
