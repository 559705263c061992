/*
 * Keeps a queue of parked objects for each template name and serves requests from its front.
 * `GetPooledObject` falls back to the template when no living object is parked, and
 * `RestorePooledObject` is the way an object enters a queue. The template list and the queues
 * share their names: a name without a queue is refused in both directions.
 */
#include "core/ObjPoolingManager.h"

#include <algorithm>

#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace Mirewick {

void ObjPoolingManager::OnCreate() {
    // Queues are rebuilt from the template list, so templates added before creation get theirs
    // here too.
    _pooledObject.clear();
    StaticDependency::ObjectPoolingManager = this;
    for (const ObjPoolingTemplate& entry : _templateList) {
        // A later entry with the same name starts its queue afresh.
        _pooledObject[entry.ObjName] = {};
    }
}

void ObjPoolingManager::AddTemplate(ObjPoolingTemplate entry) {
    // The name is read before the entry is moved into the list below. Adding a name again empties
    // its queue, and the objects parked there are no longer handed out.
    _pooledObject[entry.ObjName] = {};
    _templateList.push_back(std::move(entry));
}

void ObjPoolingManager::OnDestroy() {
    if (StaticDependency::ObjectPoolingManager == this) {
        StaticDependency::ObjectPoolingManager = nullptr;
    }
}

Engine::SceneObject* ObjPoolingManager::GetPooledObject(const std::string& objName,
                                                        Engine::SceneObject* parent, Engine::Vec3 position) {
    Engine::SceneObject* object = GetPooledObject(objName, parent);
    if (object != nullptr) {
        object->SetWorldPosition(position);
    }
    return object;
}

Engine::SceneObject* ObjPoolingManager::GetPooledObject(const std::string& objName,
                                                        Engine::SceneObject* parent) {
    auto queue = _pooledObject.find(objName);
    if (queue == _pooledObject.end()) {
        Engine::Log::Error("Object pool has no pool named " + objName);
        return nullptr;
    }
    // Parked objects that someone destroyed after all are dropped rather than handed out.
    while (!queue->second.empty() && IsGone(queue->second.front())) {
        // Stops at the first living object; dead handles behind it stay until they reach the
        // front.
        queue->second.pop_front();
    }
    if (queue->second.empty()) {
        for (const ObjPoolingTemplate& entry : _templateList) {
            // The first template with the name is used, even if another was added under the same
            // name later.
            if (entry.ObjName == objName) {
                if (!entry.ObjTemplate.IsValid()) {
                    Engine::Log::Error("Object pool " + objName + " has no template to make objects from");
                    return nullptr;
                }
                // The new object is not entered in the queue; it gets there when the caller gives
                // it back.
                return &GetScene().Instantiate(entry.ObjTemplate, parent);
            }
        }
        return nullptr;
    }
    // The loop above has removed dead handles from the front, so this one still leads to an
    // object.
    Engine::SceneObject* object = queue->second.front().Get();
    queue->second.pop_front();
    object->SetActive(true);
    object->SetParent(parent);
    return object;
}

void ObjPoolingManager::RestorePooledObject(const std::string& objName, Engine::SceneObject* pooledObject) {
    if (pooledObject == nullptr) {
        return;
    }
    auto queue = _pooledObject.find(objName);
    if (queue == _pooledObject.end()) {
        Engine::Log::Error("Object pool has no pool named " + objName + "; " + pooledObject->Name() +
                           " is left as it is");
        return;
    }
    Engine::SceneObject* park = _objPoolParent.Get();
    // Warns only if a park node was given at construction; a pool made without one parks at the
    // root silently.
    if (park == nullptr && _hasPoolParent) {
        Engine::Log::Warning("The object pool's park node is gone; " + pooledObject->Name() +
                             " waits at the scene's root");
    }
    pooledObject->SetActive(false);
    if (park != nullptr) {
        pooledObject->SetWorldPosition(park->WorldPosition());
    }
    pooledObject->SetParent(park);
    // There is no check for duplicates, so an object must be given back once per hand-out: two
    // entries would give the same object to two callers. Joining at the back makes the longest
    // parked object the next one out.
    queue->second.push_back(pooledObject->Handle());
}

bool ObjPoolingManager::IsGone(const Engine::ObjectHandle& parked) {
    const Engine::SceneObject* object = parked.Get();
    return object == nullptr || object->IsDestroyed();
}

std::size_t ObjPoolingManager::ParkedCount(const std::string& objName) const {
    auto queue = _pooledObject.find(objName);
    if (queue == _pooledObject.end()) {
        return 0;
    }
    // Dead handles are skipped but not removed: with three handles of which one is dead, the
    // result is 2 and the queue still holds three.
    return std::size_t(std::count_if(queue->second.begin(), queue->second.end(),
                                     [](const Engine::ObjectHandle& h) { return !IsGone(h); }));
}

}  // namespace Mirewick
