#include "engine/Scene.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace Engine {

Scene::Scene() = default;

Scene::~Scene() {
    _tearingDown = true;
    for (auto& root : _roots) {
        root->DestroyComponents();
    }
    _routines.Collect();
    _roots.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    if (parent) {
        return parent->CreateChild(std::move(name));
    }
    _roots.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    return *_roots.back();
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

void Scene::QueueCreate(Component& c) { _pendingCreate.push_back(&c); }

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

void Scene::Unregister(Component& c) {
    if (_tearingDown) {
        // Nothing reads the lists again, and searching them for each of a large town's tens of
        // thousands of components took seconds at quit.
        return;
    }
    auto it = std::find(_live.begin(), _live.end(), &c);
    if (it != _live.end()) {
        *it = nullptr;
    }
    std::replace(_pendingStart.begin(), _pendingStart.end(), &c, static_cast<Component*>(nullptr));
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
            if (c && !c->_started && !c->_destroyed && c->IsActiveAndEnabled()) {
                c->_started = true;
                c->OnFirstFrame();
            }
        }
    }

    // 2. Per frame. Components created during this step wait for the next frame.
    const std::size_t count = _live.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _live[i];
        if (c && c->_started && c->IsActiveAndEnabled()) {
            c->OnUpdate(dt);
        }
    }

    // 3. Routines.
    _routines.Step(dt, _time.frame);

    // 4. Late frame.
    const std::size_t lateCount = _live.size();
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component* c = _live[i];
        if (c && c->_started && c->IsActiveAndEnabled()) {
            c->OnLateUpdate(dt);
        }
    }

    // 5. Drawing.
    if (_drawHook) {
        _drawHook();
    }

    // 6. End of frame.
    _routines.StepEndOfFrame(_time.frame);

    // 7. Deferred destruction.
    FlushDestroy();
    std::erase(_live, nullptr);
}

void Scene::FlushDestroy() {
    while (!_pendingDestroy.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(_pendingDestroy);
        // Keep only the topmost objects: each takes its subtree with it.
        auto hasQueuedAncestor = [&batch](SceneObject* o) {
            for (SceneObject* p = o->Parent(); p; p = p->Parent()) {
                if (std::find(batch.begin(), batch.end(), p) != batch.end()) {
                    return true;
                }
            }
            return false;
        };
        std::vector<SceneObject*> tops;
        for (SceneObject* o : batch) {
            if (!hasQueuedAncestor(o) && std::find(tops.begin(), tops.end(), o) == tops.end()) {
                tops.push_back(o);
            }
        }
        for (std::size_t i = 0; i < tops.size(); ++i) {
            DestroyNow(*tops[i]);
        }
    }
}

void Scene::DestroyNow(SceneObject& o) {
    o.DestroyComponents();
    _routines.Collect();
    // Objects queued by destroy callbacks inside this subtree go with it.
    auto inSubtree = [&o](SceneObject* x) {
        for (SceneObject* p = x; p; p = p->Parent()) {
            if (p == &o) {
                return true;
            }
        }
        return false;
    };
    std::erase_if(_pendingDestroy, inSubtree);
    o.Detach();  // frees the object and its subtree
}

std::size_t Scene::ComponentCount() const {
    return std::size_t(std::count_if(_live.begin(), _live.end(), [](Component* c) { return c != nullptr; }));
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
