#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/ChildList.h"
#include "engine/HandleTable.h"
#include "engine/ObjectTemplate.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/UpdateList.h"

namespace Engine {

/// Time of the frame being run.
struct FrameTime {
    float deltaTime = 0.0f;  // seconds since the previous frame
    double time = 0.0;       // seconds since the scene started
    long long frame = 0;     // frames run so far, this one included
};

/// The scene: a tree of objects and the frame loop that drives their components.
///
/// One frame (`Step`) first hands over the results of work done off the main thread (it drains
/// the `MainThreadQueue` service, when the scene has one; see `WorkerPool`), then runs, in this
/// order:
///   1. OnFirstFrame of components that became enabled and active since the last frame;
///   2. OnUpdate of every enabled, active component (in creation order);
///   3. routines whose wait is over (waits are checked once per frame);
///   4. OnLateUpdate;
///   5. the draw hook (the renderer, when there is one);
///   6. routines waiting for the end of the frame;
///   7. destruction of objects destroyed during the frame.
/// Components added while a frame runs get their first OnUpdate in the next frame.
///
/// A frame visits only what works in it: the steps 2 and 4 visit the enabled components on
/// active objects whose class does that step's work, and the renderer, the cameras and the
/// interface read the lists of their components (`Registered`) rather than walking the tree.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an empty object at the root (or under `parent`).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Builds a template's object tree; the creation callbacks run after the whole tree exists.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);
    /// Instantiates the named template from the registry; null (and an error log) if unknown.
    SceneObject* Instantiate(const std::string& templateName, SceneObject* parent = nullptr);
    TemplateRegistry& Templates() { return _templates; }

    /// While a build is open, components added anywhere wait with their creation callbacks;
    /// closing the outermost build runs them in the order the components were added.
    void BeginBuild() { ++_buildDepth; }
    void EndBuild();

    /// Runs one frame of `dt` seconds.
    void Step(float dt);
    const FrameTime& Time() const { return _time; }
    RoutineScheduler& Routines() { return _routines; }

    const ChildList& Roots() const { return _roots; }
    /// First object with this name, depth-first over the roots.
    SceneObject* Find(const std::string& name) const;

    /// Called once per frame between the late-frame step and the end-of-frame routines.
    void SetDrawHook(std::function<void()> hook) { _drawHook = std::move(hook); }

    /// Per-scene engine services (renderer, input, audio…), found by type.
    template <class T>
    void SetService(T* service) {
        _services[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* Service() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Number of live components (for tests and statistics).
    std::size_t ComponentCount() const { return _componentCount; }
    /// Components the per-frame step (OnUpdate) visits now (for tests and statistics).
    std::size_t UpdatingCount() const { return _updates.Size(); }
    /// Live objects (for tests and statistics).
    std::size_t ObjectCount() const { return _handles->LiveCount(); }

    /// The enabled components of a kind on active objects, in no particular order: what the
    /// renderer, the cameras and the interface work from.
    const std::vector<Component*>& Registered(ComponentKind kind) const { return _registered[int(kind)]; }
    /// Changes whenever a component of that kind joins or leaves `Registered`.
    std::uint64_t RegisteredVersion(ComponentKind kind) const { return _registeredVersion[int(kind)]; }
    /// Changes whenever an object changes parent or place among its siblings, is freed, or gets a
    /// widget, and when an interface tree's sort order changes: what is worked out from the
    /// tree's shape can be kept while this stays the same.
    std::uint64_t HierarchyVersion() const { return _hierarchyVersion; }
    void HierarchyChanged() { ++_hierarchyVersion; }

private:
    friend class SceneObject;
    friend class Component;

    void QueueCreate(Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    /// The component became enabled and active / stopped being so.
    void Join(Component& c);
    void Leave(Component& c);
    void QueueStart(Component& c);
    void QueueDestroy(SceneObject& o);
    void ForgetQueuedDestroy(SceneObject& o);
    void FlushDestroy();
    void DestroyNow(SceneObject& o);

    // First, so that it is there for every object and outlives them.
    std::shared_ptr<HandleTable> _handles = std::make_shared<HandleTable>();
    ChildList _roots;
    UpdateList _updates{UpdateList::Step::Update};
    UpdateList _lateUpdates{UpdateList::Step::LateUpdate};
    std::vector<Component*> _registered[COMPONENT_KIND_COUNT];
    std::uint64_t _registeredVersion[COMPONENT_KIND_COUNT] = {};
    std::uint64_t _hierarchyVersion = 0;
    std::uint64_t _nextSequence = 1;
    std::size_t _componentCount = 0;
    std::vector<Component*> _pendingCreate;
    std::vector<Component*> _pendingStart;
    std::vector<SceneObject*> _pendingDestroy;
    std::unordered_map<std::type_index, void*> _services;
    TemplateRegistry _templates;
    RoutineScheduler _routines;
    FrameTime _time;
    std::function<void()> _drawHook;
    int _buildDepth = 0;
    bool _tearingDown = false;
};

/// Opens a build for its lifetime (see `Scene::BeginBuild`).
class SceneBuildScope {
public:
    explicit SceneBuildScope(Scene& scene) : _scene(scene) { _scene.BeginBuild(); }
    ~SceneBuildScope() { _scene.EndBuild(); }
    SceneBuildScope(const SceneBuildScope&) = delete;
    SceneBuildScope& operator=(const SceneBuildScope&) = delete;

private:
    Scene& _scene;
};

/// Runs a scene in fixed frames, as fast as the machine allows: the driver of tests, benchmarks
/// and headless runs.
class FixedStepDriver {
public:
    explicit FixedStepDriver(Scene& scene, float dt = 1.0f / 60.0f) : _scene(scene), _dt(dt) {}
    void Advance(int frames) {
        for (int i = 0; i < frames; ++i) {
            _scene.Step(_dt);
        }
    }
    void AdvanceSeconds(double seconds) { Advance(int(seconds / _dt + 0.5)); }
    /// Runs frames until `done` holds or `maxFrames` ran; true when `done` held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            _scene.Step(_dt);
        }
        return done();
    }
    float FrameSeconds() const { return _dt; }

private:
    Scene& _scene;
    float _dt;
};

}  // namespace Engine
