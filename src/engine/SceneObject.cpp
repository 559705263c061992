/*
 * Keeps one node of the scene tree consistent: its place, its activity, its components' life and
 * its transform. Adding, activating or reparenting can lead to RunCreate, Activate and Deactivate,
 * which call the component callbacks and keep the scene's lists in step. A local transform change
 * marks the subtree's kept world values stale, and the next reading works them out through the
 * parents. Destruction has two stages: Destroy only queues the object, and the scene later runs
 * DestroyComponents and then frees the subtree through Detach.
 */
#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/ObjectHandle.h"
#include "engine/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {
    _scene->_handles->Add(*this);
}

SceneObject::~SceneObject() {
    // Handles stop resolving before anything goes; then the components, then the children.
    _scene->_handles->Remove(*this);
    _components.clear();
    _children.Clear();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->IsActiveInHierarchy() : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // An unchanged result ends the walk, since nothing below can change either. Waking a parent
    // therefore stops at a child whose own flag is off.
    if (now == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = now;
    // Index loops: callbacks may add components and children while they run.
    auto& children = _children._entries;
    if (now) {
        // Parents wake before children, as a tree is read.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (c._destroyed) {
                continue;
            }
            if (!c._created) {
                // A component added while the object was inactive gets its creation callback here,
                // on first activation. During a build it is left to EndBuild, which works through
                // the queue filled by Attach.
                if (_scene->_buildDepth == 0) {
                    RunCreate(c);
                }
            } else if (c._enabled) {
                Activate(c);
            }
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i]) {
                children[i]->UpdateActiveInHierarchy(true);
            }
        }
    } else {
        // Going to sleep runs the other way round: the subtree is shut down before this object's
        // own components.
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i]) {
                children[i]->UpdateActiveInHierarchy(false);
            }
        }
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (c._created && !c._destroyed) {
                Deactivate(c, true);
            }
        }
    }
}

void SceneObject::RunCreate(Component& c) {
    // Set before OnCreate, so that an activity change made inside the callback does not create the
    // component a second time.
    c._created = true;
    _scene->Register(c);
    c.OnCreate();
    // Checked only now, because OnCreate may have disabled or destroyed the component or
    // deactivated the object.
    if (!c._destroyed && c._enabled && _activeInHierarchy) {
        Activate(c);
    }
}

void SceneObject::Activate(Component& c) {
    if (c._enabledCalled) {
        return;
    }
    // The flag and the scene lists are settled before OnEnable runs, so a callback that disables
    // its own component finds a complete state to undo.
    c._enabledCalled = true;
    _scene->Join(c);
    c.OnEnable();
    // Enabling again after the first frame does not queue another OnFirstFrame.
    if (!c._started) {
        _scene->QueueStart(c);
    }
}

void SceneObject::Deactivate(Component& c, bool stopRoutines) {
    c._life.reset();  // results of work begun for it are dropped from now on
    // Comes before the check below, because a component that is already disabled may still have
    // routines running.
    if (stopRoutines) {
        _scene->Routines().StopAll(&c);
    }
    if (!c._enabledCalled) {
        return;
    }
    c._enabledCalled = false;
    _scene->Leave(c);
    c.OnDisable();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    c._indexInObject = std::uint32_t(_components.size());
    _components.push_back(std::move(component));
    if (c._kind == ComponentKind::Widget) {
        // Even a disabled widget decides which widgets are the tops of interface trees.
        _scene->HierarchyChanged();
    }
    // Queued even on an inactive object; EndBuild checks the activity when it takes the queue.
    // Outside a build, an inactive object leaves its component uncreated until it wakes.
    if (_scene->_buildDepth > 0) {
        _scene->QueueCreate(c);
    } else if (_activeInHierarchy) {
        RunCreate(c);
    }
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(*_scene, std::move(name));
    child->_parent = this;
    // Copied directly, without callbacks, since the new child has no components yet.
    child->_activeInHierarchy = _activeInHierarchy;
    SceneObject& ref = *child;
    _children.Add(std::move(child));
    return ref;
}

ChildList& SceneObject::Siblings() const {
    return _parent ? _parent->_children : _scene->_roots;
}

// Hands ownership to the caller. Dropping the result frees the object and its subtree, which is
// how the scene destroys it.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    std::unique_ptr<SceneObject> self = Siblings().Take(*this);
    _parent = nullptr;
    _scene->HierarchyChanged();
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == _parent) {
        return;
    }
    // Read before detaching, while the old parent still defines the position.
    const Vec3 world = WorldPosition();
    std::unique_ptr<SceneObject> self = Detach();
    _parent = parent;
    (parent ? parent->_children : _scene->_roots).Add(std::move(self));
    // The kept world values came from the old parent. Only the position can be restored below;
    // world rotation and scale follow the new parent.
    TransformChanged();
    if (keepWorldPosition) {
        SetWorldPosition(world);
    }
    // Comes last, so that enable and disable callbacks see the new parent and position.
    UpdateActiveInHierarchy(parent ? parent->IsActiveInHierarchy() : true);
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (const auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
    }
    return nullptr;
}

SceneObject* SceneObject::FindInTree(const std::string& name) {
    if (_name == name) {
        return this;
    }
    for (const auto& child : _children) {
        if (auto* found = child->FindInTree(name)) {
            return found;
        }
    }
    return nullptr;
}

int SceneObject::SiblingIndex() const {
    return int(Siblings().IndexOf(*this));
}

void SceneObject::SetSiblingIndex(int index) {
    ChildList& siblings = Siblings();
    const int current = SiblingIndex();
    index = std::clamp(index, 0, int(siblings.size()) - 1);
    if (current == index) {
        return;
    }
    siblings.Move(*this, std::size_t(index));
    _scene->HierarchyChanged();
}

// Lifts the deeper object to the other's depth, then climbs from both until they share a parent,
// where the slots decide. An object never precedes itself.
bool SceneObject::PrecedesInTree(const SceneObject& a, const SceneObject& b) {
    if (&a == &b) {
        return false;
    }
    auto depth = [](const SceneObject* o) {
        int d = 0;
        for (; o->_parent; o = o->_parent) {
            ++d;
        }
        return d;
    };
    const SceneObject* x = &a;
    const SceneObject* y = &b;
    int dx = depth(x), dy = depth(y);
    // An ancestor comes before its descendants.
    while (dx > dy) {
        x = x->_parent;
        --dx;
        // Here b is an ancestor of a, so b comes first.
        if (x == y) {
            return false;
        }
    }
    while (dy > dx) {
        y = y->_parent;
        --dy;
        if (y == x) {
            return true;
        }
    }
    // Stops at the roots at the latest, since both then have a null parent.
    while (x->_parent != y->_parent) {
        x = x->_parent;
        y = y->_parent;
    }
    // Siblings: slots keep their order even while the list has gaps.
    return x->_slot < y->_slot;
}

// --- Transform ---

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    // Returns the input exactly, free of rounding. Otherwise the turn is counter-clockwise with y
    // up: (1, 0) by 90 degrees gives about (0, 1).
    if (degrees == 0.0f) {
        return v;
    }
    const float r = degrees * float(std::numbers::pi) / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// Compares bits rather than values: 0.0 and -0.0 differ, while setting the same NaN again counts
// as no change.
bool SceneObject::SameBits(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

void SceneObject::SetLocalRotation(float degrees) {
    if (std::memcmp(&degrees, &_localRotation, sizeof(float)) != 0) {
        _localRotation = degrees;
        TransformChanged();
    }
}

void SceneObject::TransformChanged() {
    if (!_worldClean) {
        return;  // and so is everything below
    }
    _worldClean = false;
    _worldKept = 0;
    // Counts once per clean period, however many changes follow before the next reading.
    // TransformVersion cleans first, so that a later change is counted again.
    ++_transformVersion;
    for (const auto& child : _children) {
        child->TransformChanged();
    }
}

void SceneObject::MakeWorldClean() const {
    if (_worldClean) {
        return;
    }
    // Ancestors go first. If one stayed stale, its next move would stop there in TransformChanged
    // and leave this object with outdated values.
    if (_parent) {
        _parent->MakeWorldClean();
    }
    _worldClean = true;
    // Clean does not mean computed: each world getter fills its own value on demand and sets its
    // bit.
    _worldKept = 0;
}

Vec3 SceneObject::LocalToWorld(Vec3 local) const {
    // Scale, then rotation, then translation, then the parent's mapping. With scale 2, rotation 90
    // and position (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
    Vec3 p{local.x * _localScale.x, local.y * _localScale.y, local.z * _localScale.z};
    p = Rotate(p, _localRotation) + _localPosition;
    return _parent ? _parent->LocalToWorld(p) : p;
}

Vec3 SceneObject::WorldToLocal(Vec3 world) const {
    // Undoes LocalToWorld in reverse order, starting from the outermost ancestor.
    Vec3 p = _parent ? _parent->WorldToLocal(world) : world;
    p = Rotate(p - _localPosition, -_localRotation);
    // An axis scaled to zero cannot be inverted, so its coordinate becomes 0 instead of dividing
    // by zero.
    auto safe = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safe(p.x, _localScale.x), safe(p.y, _localScale.y), safe(p.z, _localScale.z)};
}

Vec3 SceneObject::WorldPosition() const {
    MakeWorldClean();
    if (!(_worldKept & WORLD_POSITION)) {
        // The local position already lies in the parent's space, so this object's own rotation and
        // scale play no part.
        _worldPosition = _parent ? _parent->LocalToWorld(_localPosition) : _localPosition;
        _worldKept |= WORLD_POSITION;
    }
    return _worldPosition;
}

void SceneObject::SetWorldPosition(Vec3 p) {
    SetLocalPosition(_parent ? _parent->WorldToLocal(p) : p);
}

float SceneObject::WorldRotation() const {
    MakeWorldClean();
    if (!(_worldKept & WORLD_ROTATION)) {
        // The sum is not wrapped: 270 under a parent at 180 gives 450.
        _worldRotation = _localRotation + (_parent ? _parent->WorldRotation() : 0.0f);
        _worldKept |= WORLD_ROTATION;
    }
    return _worldRotation;
}

Vec3 SceneObject::WorldScale() const {
    MakeWorldClean();
    if (!(_worldKept & WORLD_SCALE)) {
        if (!_parent) {
            _worldScale = _localScale;
        } else {
            const Vec3 ps = _parent->WorldScale();
            _worldScale = {_localScale.x * ps.x, _localScale.y * ps.y, _localScale.z * ps.z};
        }
        _worldKept |= WORLD_SCALE;
    }
    return _worldScale;
}

// --- Destruction ---

void SceneObject::Destroy() {
    if (_destroyPending) {
        return;
    }
    // The object stays alive and usable until the scene flushes its queue; the flag keeps it from
    // being queued twice.
    _destroyPending = true;
    _scene->QueueDestroy(*this);
}

void SceneObject::DestroyComponents() {
    for (const auto& child : _children) {
        child->DestroyComponents();
    }
    for (auto& component : _components) {
        Component& c = *component;
        if (c._destroyed) {
            continue;
        }
        if (c._created) {
            // OnDisable, if due, runs before OnDestroy, with the component not yet marked
            // destroyed.
            Deactivate(c, true);
            c._destroyed = true;
            c.OnDestroy();
            _scene->Unregister(c);
        } else {
            // Never created, so it was never registered: it gets no OnDestroy and must not lower
            // the component count.
            c._destroyed = true;
        }
        // Also catches routines that the callbacks above may have started.
        _scene->Routines().StopAll(&c);
    }
}

// The queue holds plain pointers, so entries for this subtree must be cleared before its memory is
// freed.
void SceneObject::ForgetQueuedDestruction() {
    if (_destroyPending) {
        _scene->ForgetQueuedDestroy(*this);
    }
    for (const auto& child : _children) {
        child->ForgetQueuedDestruction();
    }
}

ObjectHandle SceneObject::Handle() const {
    return ObjectHandle(_scene->_handles, _handleIndex, _handleGeneration);
}

}  // namespace Engine
