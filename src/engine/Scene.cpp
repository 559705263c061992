#include "engine/Scene.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace Engine {

Scene::Scene() = default;

Scene::~Scene() {
    _tearingDown = true;
    for (const auto& root : _roots) {
        root->DestroyComponents();
    }
    // Every routine frame goes while the objects its locals may point at still exist.
    _routines.StopEverything();
    _routines.Collect();
    _roots.Clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    if (parent) {
        return parent->CreateChild(std::move(name));
    }
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    _roots.Add(std::move(object));
    return ref;
}

SceneObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    SceneBuildScope build(*this);
    return objectTemplate.build(*this, parent);
}

SceneObject* Scene::Instantiate(const std::string& templateName, SceneObject* parent) {
    const ObjectTemplate* t = _templates.Find(templateName);
    if (!t) {
        Log::Error("Unknown object template: " + templateName);
        return nullptr;
    }
    return &Instantiate(*t, parent);
}

void Scene::QueueCreate(Component& c) {
    _pendingCreate.push_back(&c);
}

void Scene::EndBuild() {
    if (--_buildDepth > 0) {
        return;
    }
    _buildDepth = 0;
    // Creation callbacks may add components (and open builds) themselves: take the queue first.
    while (!_pendingCreate.empty()) {
        std::vector<Component*> batch;
        batch.swap(_pendingCreate);
        for (Component* c : batch) {
            if (!c->_created && !c->_destroyed && c->_object->IsActiveInHierarchy()) {
                c->_object->RunCreate(*c);
            }
        }
    }
}

void Scene::Register(Component& c) {
    c._sequence = _nextSequence++;
    ++_componentCount;
}

void Scene::Unregister(Component& c) {
    --_componentCount;
    if (_tearingDown) {
        return;  // nothing reads the lists again
    }
    _updates.Leave(c);
    _lateUpdates.Leave(c);
    if (c._startSlot >= 0) {
        const std::size_t slot = std::size_t(c._startSlot);
        if (slot < _pendingStart.size() && _pendingStart[slot] == &c) {
            _pendingStart[slot] = nullptr;
        }
        c._startSlot = -1;
    }
}

void Scene::Join(Component& c) {
    if (c._ticksUpdate) {
        _updates.Join(c);
    }
    if (c._ticksLateUpdate) {
        _lateUpdates.Join(c);
    }
    if (c._kind != ComponentKind::Plain) {
        auto& list = _registered[int(c._kind)];
        c._registrySlot = std::int32_t(list.size());
        list.push_back(&c);
        ++_registeredVersion[int(c._kind)];
    }
}

void Scene::Leave(Component& c) {
    _updates.Leave(c);
    _lateUpdates.Leave(c);
    if (c._registrySlot >= 0) {
        auto& list = _registered[int(c._kind)];
        const std::size_t slot = std::size_t(c._registrySlot);
        list[slot] = list.back();
        list[slot]->_registrySlot = std::int32_t(slot);
        list.pop_back();
        c._registrySlot = -1;
        ++_registeredVersion[int(c._kind)];
    }
}

void Scene::QueueStart(Component& c) {
    if (c._startSlot >= 0) {
        return;  // queued already; it starts once
    }
    c._startSlot = std::int32_t(_pendingStart.size());
    _pendingStart.push_back(&c);
}

void Scene::QueueDestroy(SceneObject& o) {
    o._destroySlot = _pendingDestroy.size();
    _pendingDestroy.push_back(&o);
}

void Scene::ForgetQueuedDestroy(SceneObject& o) {
    if (o._destroySlot < _pendingDestroy.size() && _pendingDestroy[o._destroySlot] == &o) {
        _pendingDestroy[o._destroySlot] = nullptr;
    }
}

void Scene::Step(float dt) {
    _time.deltaTime = dt;
    _time.time += dt;
    _time.frame += 1;

    // Results of work done off the main thread, before anything of this frame reads the scene.
    if (auto* mainThread = Service<MainThreadQueue>()) {
        mainThread->Drain();
    }

    // 1. First frame.
    while (!_pendingStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(_pendingStart);
        for (Component* c : batch) {
            if (!c) {
                continue;
            }
            c->_startSlot = -1;
            if (!c->_started && !c->_destroyed && c->IsActiveAndEnabled()) {
                c->_started = true;
                c->OnFirstFrame();
            }
        }
    }

    // 2. Per frame. Components created during this step wait for the next frame (they have not
    // had their first frame).
    // A member of the list is enabled and active whenever the list reaches it (it leaves the
    // moment it stops being so); only its first frame may still be ahead of it.
    _updates.Run([this, dt](Component& c) {
        if (c._started && c._enabledCalled) {
            c.OnUpdate(dt);
            if (!c._ticksUpdate) {
                _updates.Leave(c);
            }
        }
    });

    // 3. Routines.
    _routines.Step(dt, _time.frame);

    // 4. Late frame.
    _lateUpdates.Run([this, dt](Component& c) {
        if (c._started && c._enabledCalled) {
            c.OnLateUpdate(dt);
            if (!c._ticksLateUpdate) {
                _lateUpdates.Leave(c);
            }
        }
    });

    // 5. Drawing.
    if (_drawHook) {
        _drawHook();
    }

    // 6. End of frame.
    _routines.StepEndOfFrame(_time.frame);

    // 7. Deferred destruction.
    FlushDestroy();
}

void Scene::FlushDestroy() {
    while (!_pendingDestroy.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(_pendingDestroy);
        // Keep only the topmost objects: each takes its subtree with it. The objects marked for
        // destruction are exactly those of the batch (the rest went with their subtrees).
        auto hasQueuedAncestor = [](const SceneObject* o) {
            for (const SceneObject* p = o->Parent(); p; p = p->Parent()) {
                if (p->_destroyPending) {
                    return true;
                }
            }
            return false;
        };
        std::vector<SceneObject*> tops;
        for (SceneObject* o : batch) {
            if (o && !hasQueuedAncestor(o)) {
                tops.push_back(o);
            }
        }
        for (SceneObject* top : tops) {
            DestroyNow(*top);
        }
    }
}

void Scene::DestroyNow(SceneObject& o) {
    o.DestroyComponents();
    _routines.CollectFrames();
    // Objects queued by destroy callbacks inside this subtree go with it.
    if (!_pendingDestroy.empty()) {
        o.ForgetQueuedDestruction();
    }
    o.Detach();  // frees the object and its subtree
}

SceneObject* Scene::Find(const std::string& name) const {
    for (const auto& root : _roots) {
        if (auto* found = root->FindInTree(name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace Engine
