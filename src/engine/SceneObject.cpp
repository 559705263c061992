#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->IsActiveInHierarchy() : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = now;
    if (now) {
        // Parents wake before children, as a tree is read.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (c._destroyed) {
                continue;
            }
            if (!c._created) {
                if (_scene->_buildDepth == 0) {
                    RunCreate(c);
                }
            } else if (c._enabled) {
                Activate(c);
            }
        }
        for (std::size_t i = 0; i < _children.size(); ++i) {
            _children[i]->UpdateActiveInHierarchy(true);
        }
    } else {
        for (std::size_t i = 0; i < _children.size(); ++i) {
            _children[i]->UpdateActiveInHierarchy(false);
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
    c._created = true;
    _scene->Register(c);
    c.OnCreate();
    if (!c._destroyed && c._enabled && _activeInHierarchy) {
        Activate(c);
    }
}

void SceneObject::Activate(Component& c) {
    if (c._enabledCalled) {
        return;
    }
    c._enabledCalled = true;
    c.OnEnable();
    if (!c._started) {
        _scene->QueueStart(c);
    }
}

void SceneObject::Deactivate(Component& c, bool stopRoutines) {
    c._life.reset();  // results of work begun for it are dropped from now on
    if (stopRoutines) {
        _scene->Routines().StopAll(&c);
    }
    if (!c._enabledCalled) {
        return;
    }
    c._enabledCalled = false;
    c.OnDisable();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    _components.push_back(std::move(component));
    if (_scene->_buildDepth > 0) {
        _scene->QueueCreate(c);
    } else if (_activeInHierarchy) {
        RunCreate(c);
    }
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(*_scene, std::move(name));
    child->_parent = this;
    child->_activeInHierarchy = _activeInHierarchy;
    SceneObject& ref = *child;
    _children.push_back(std::move(child));
    return ref;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& siblings = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == _parent) {
        return;
    }
    const Vec3 world = WorldPosition();
    std::unique_ptr<SceneObject> self = Detach();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(self));
    } else {
        _scene->_roots.push_back(std::move(self));
    }
    if (keepWorldPosition) {
        SetWorldPosition(world);
    }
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
    const auto& siblings = _parent ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return int(i);
        }
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : _scene->_roots;
    const int current = SiblingIndex();
    index = std::clamp(index, 0, int(siblings.size()) - 1);
    if (current < 0 || current == index) {
        return;
    }
    auto self = std::move(siblings[std::size_t(current)]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, std::move(self));
}

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    const float r = degrees * float(std::numbers::pi) / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vec3 SceneObject::LocalToWorld(Vec3 local) const {
    Vec3 p{local.x * _localScale.x, local.y * _localScale.y, local.z * _localScale.z};
    p = Rotate(p, _localRotation) + _localPosition;
    return _parent ? _parent->LocalToWorld(p) : p;
}

Vec3 SceneObject::WorldToLocal(Vec3 world) const {
    Vec3 p = _parent ? _parent->WorldToLocal(world) : world;
    p = Rotate(p - _localPosition, -_localRotation);
    auto safe = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safe(p.x, _localScale.x), safe(p.y, _localScale.y), safe(p.z, _localScale.z)};
}

Vec3 SceneObject::WorldPosition() const { return _parent ? _parent->LocalToWorld(_localPosition) : _localPosition; }

void SceneObject::SetWorldPosition(Vec3 p) { _localPosition = _parent ? _parent->WorldToLocal(p) : p; }

float SceneObject::WorldRotation() const { return _localRotation + (_parent ? _parent->WorldRotation() : 0.0f); }

Vec3 SceneObject::WorldScale() const {
    if (!_parent) {
        return _localScale;
    }
    Vec3 ps = _parent->WorldScale();
    return {_localScale.x * ps.x, _localScale.y * ps.y, _localScale.z * ps.z};
}

void SceneObject::Destroy() {
    if (_destroyPending) {
        return;
    }
    _destroyPending = true;
    _scene->QueueDestroy(*this);
}

void SceneObject::DestroyComponents() {
    for (auto& child : _children) {
        child->DestroyComponents();
    }
    for (auto& component : _components) {
        Component& c = *component;
        if (c._destroyed) {
            continue;
        }
        if (c._created) {
            Deactivate(c, true);
            c._destroyed = true;
            c.OnDestroy();
            _scene->Unregister(c);
        } else {
            c._destroyed = true;
        }
        _scene->Routines().StopAll(&c);
    }
}

}  // namespace Engine
