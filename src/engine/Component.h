#pragma once

#include <memory>

#include "engine/LifetimeToken.h"
#include "engine/Routine.h"

namespace Engine {

class Scene;
class SceneObject;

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

    /// Starts a stepped routine owned by this component (see `Routine`).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    /// Expires when this component is disabled or destroyed (its object leaving the active
    /// hierarchy included); work done on its behalf off the main thread checks it before handing
    /// back a result. Already expired when asked while the component is not active and enabled.
    LifetimeToken Lifetime() const;

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnLateUpdate(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _destroyed = false;
    mutable std::shared_ptr<const void> _life;  // made on first use; reset on disable
};

}  // namespace Engine
