#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/LifetimeToken.h"
#include "engine/Routine.h"

namespace Engine {

class Scene;
class SceneObject;

/// The engine systems that keep a component in a list of their own while it is enabled and its
/// object active, so that a frame visits what draws, looks or reacts instead of the whole tree.
/// A component of one of these classes (or a class derived from one) joins when it is enabled
/// and leaves when it is disabled, as colliders join `Physics2D`.
enum class ComponentKind : std::uint8_t { Plain, SpriteRenderer, TileLayer, Camera, Widget };
inline constexpr int COMPONENT_KIND_COUNT = 5;

/// A component's place in one of the scene's per-frame lists (see `UpdateList`).
struct UpdateListSlot {
    std::int32_t item = -1;    // index in the ordered list, or -1
    std::int32_t joined = -1;  // index in the list of those joined since it was last ordered, or -1
    std::uint32_t visit = 0;   // the pass that last visited it
    bool IsMember() const { return item >= 0 || joined >= 0; }
};

/// Behaviour attached to a scene object.
///
/// Callback order for one component:
///   OnCreate    once, when the component exists and its object is first active in the
///               hierarchy (for objects built from a template: after the whole tree is built);
///   OnEnable    right after OnCreate and whenever it becomes enabled and active again;
///   OnFirstFrame once, at the start of the first frame in which it is enabled and active,
///               before its first OnUpdate;
///   OnUpdate / OnLateUpdate every frame while enabled and active;
///   OnDisable   when it is disabled or its object leaves the active hierarchy (its routines
///               stop then too);
///   OnDestroy   once, when its object is destroyed (deferred to the end of the frame), and only
///               if OnCreate ran.
///
/// A frame costs nothing for a component that does no per-frame work: the scene learns on the
/// first frame that `OnUpdate` or `OnLateUpdate` is not overridden (the empty base hook tells it)
/// and stops visiting it. The base hooks are private so that an override cannot call them.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *_object; }
    Scene& GetScene() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a stepped routine owned by this component (see `Routine`). A component whose
    /// object is not active in the hierarchy, or that is destroyed, cannot run routines: the
    /// routine is refused with a warning and the handle is empty (done at once).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    /// Which engine system lists this component while it is enabled.
    ComponentKind Kind() const { return _kind; }
    /// Index among its object's components (components are never removed one by one).
    std::size_t IndexInObject() const { return _indexInObject; }

    /// Expires when this component is disabled or destroyed (its object leaving the active
    /// hierarchy included); work done on its behalf off the main thread checks it before handing
    /// back a result. Already expired when asked while the component is not active and enabled.
    LifetimeToken Lifetime() const;

protected:
    Component() = default;
    /// Engine components that a system lists (renderers, cameras, widgets) say so at construction.
    explicit Component(ComponentKind kind) : _kind(kind) {}
    /// False only while the constructor runs (before the component is added to its object).
    bool IsAttached() const { return _object != nullptr; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class UpdateList;
    friend class RoutineScheduler;

    // Reaching these means the class does not override them: it leaves the per-frame lists.
    virtual void OnUpdate(float /*dt*/) { _ticksUpdate = false; }
    virtual void OnLateUpdate(float /*dt*/) { _ticksLateUpdate = false; }

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _destroyed = false;
    bool _ticksUpdate = true;  // until the base hook says otherwise
    bool _ticksLateUpdate = true;
    ComponentKind _kind = ComponentKind::Plain;
    std::uint32_t _indexInObject = 0;
    std::uint64_t _sequence = 0;      // creation order, from 1
    std::int32_t _startSlot = -1;     // index in the scene's first-frame queue
    std::int32_t _registrySlot = -1;  // index in its kind's list of the scene
    UpdateListSlot _updateSlot;
    UpdateListSlot _lateUpdateSlot;
    std::vector<RoutineState*> _routines;       // running routines this component owns
    mutable std::shared_ptr<const void> _life;  // made on first use; reset on disable
};

}  // namespace Engine
