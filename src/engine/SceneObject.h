#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ChildList.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Scene;

class ObjectHandle;

/// A node of the scene tree: a name, an active flag, a transform relative to its parent, a layer
/// index for point queries, components, and children that it owns.
///
/// World position, rotation and scale are worked out when first asked for and kept until the
/// object or one of its ancestors moves, turns, scales or changes parent; they are computed the
/// same way each time, so a kept value is the very value a fresh computation would give.
class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return *_scene; }

    // Activity.
    void SetActive(bool active);
    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }

    // Hierarchy.
    SceneObject* Parent() const { return _parent; }
    const ChildList& Children() const { return _children; }
    SceneObject& CreateChild(std::string name);
    /// Moves this object under `parent` (null: the scene root). Keeps the world position when
    /// `keepWorldPosition` is set.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    SceneObject* FindChild(const std::string& name) const;
    /// Depth-first search by name in this object's subtree (itself included).
    SceneObject* FindInTree(const std::string& name);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // Transform: position, rotation about the view axis in degrees, scale.
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) {
        if (!SameBits(p, _localPosition)) {
            _localPosition = p;
            TransformChanged();
        }
    }
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) {
        if (!SameBits(s, _localScale)) {
            _localScale = s;
            TransformChanged();
        }
    }
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    float WorldRotation() const;
    Vec3 WorldScale() const;
    /// Maps a point from this object's local space to world space.
    Vec3 LocalToWorld(Vec3 local) const;
    Vec3 WorldToLocal(Vec3 world) const;
    /// Changes whenever the world transform may have changed: what is worked out from it can be
    /// kept while this stays the same.
    std::uint32_t TransformVersion() const {
        if (!_worldClean) {
            MakeWorldClean();
        }
        return _transformVersion;
    }

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // Components.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::unique_ptr<T>(new T(std::forward<A>(args)...));
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : _children) {
            if (!includeInactive && !child->IsActiveSelf()) {
                continue;
            }
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        for (const auto& child : _children) {
            if (includeInactive || child->IsActiveSelf()) {
                child->GetComponentsInChildren<T>(out, includeInactive);
            }
        }
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Destroys this object and its subtree at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return _destroyPending; }

    /// A reference that outlives the object safely (see `ObjectHandle`).
    ObjectHandle Handle() const;
    /// Whether `a` comes before `b` in a depth-first walk of the scene: roots in order, each
    /// object before its children, siblings in order.
    static bool PrecedesInTree(const SceneObject& a, const SceneObject& b);

private:
    friend class Scene;
    friend class Component;
    friend class ChildList;
    friend class HandleTable;
    static bool SameBits(Vec3 a, Vec3 b);
    void TransformChanged();
    void MakeWorldClean() const;
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void RunCreate(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c, bool stopRoutines);
    void DestroyComponents();
    /// Clears this subtree's places in the scene's destruction queue.
    void ForgetQueuedDestruction();
    std::unique_ptr<SceneObject> Detach();
    ChildList& Siblings() const;

    Scene* _scene;
    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    SceneObject* _parent = nullptr;
    std::size_t _slot = 0;         // index in the parent's (or the scene's) list
    std::size_t _destroySlot = 0;  // index in the scene's destruction queue, once queued
    std::uint32_t _handleIndex = 0;
    std::uint32_t _handleGeneration = 0;
    ChildList _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vec3 _localPosition{};
    float _localRotation = 0.0f;
    Vec3 _localScale{1.0f, 1.0f, 1.0f};
    int _layer = 0;

    // Kept world transform (see the class comment). Clean implies every ancestor is clean, so
    // a change marks the subtree down to where it is already marked.
    enum : std::uint8_t { WORLD_POSITION = 1, WORLD_ROTATION = 2, WORLD_SCALE = 4 };
    mutable bool _worldClean = false;
    mutable std::uint8_t _worldKept = 0;
    mutable std::uint32_t _transformVersion = 0;
    mutable Vec3 _worldPosition{};
    mutable float _worldRotation = 0.0f;
    mutable Vec3 _worldScale{};
};

}  // namespace Engine
