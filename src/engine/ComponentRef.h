#pragma once

#include "engine/ObjectHandle.h"
#include "engine/SceneObject.h"

namespace Engine {

/// A reference to a component that is safe to keep beyond the frame: it gives the component
/// while its object exists and null once the object is freed. Components live exactly as long
/// as their object, so the object's handle decides. Main thread only.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    /// A reference to `component`; empty for null.
    explicit ComponentRef(T* component)
        : _object(component ? &component->Object() : nullptr), _component(component) {}

    T* Get() const { return _object.Get() ? _component : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ComponentRef& o) const {
        return _object == o._object && _component == o._component;
    }
    const ObjectHandle& ObjectRef() const { return _object; }
    void Reset() { *this = ComponentRef(); }

private:
    ObjectHandle _object;
    T* _component = nullptr;
};

}  // namespace Engine
