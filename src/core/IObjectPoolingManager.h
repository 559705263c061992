#pragma once

#include <string>

#include "engine/Math.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

/// The object pool as other managers reach it through `StaticDependency::ObjectPoolingManager`:
/// scene objects that are made and discarded often (frogs, panel rows) are parked instead of
/// destroyed and handed out again.
class IObjectPoolingManager {
public:
    virtual ~IObjectPoolingManager() = default;
    /// `GetPooledObject(objName, parent)`, then the object's world position is set.
    virtual Engine::SceneObject* GetPooledObject(const std::string& objName, Engine::SceneObject* parent,
                                                 Engine::Vec3 position) = 0;
    /// A parked object of that name, active and under `parent`, or a new one from the pool's
    /// template when none is parked. Null (and an error in the log) for a name the pool lacks.
    virtual Engine::SceneObject* GetPooledObject(const std::string& objName, Engine::SceneObject* parent) = 0;
    /// Parks the object: inactive, under the pool's park node, at the back of its name's queue.
    virtual void RestorePooledObject(const std::string& objName, Engine::SceneObject* pooledObject) = 0;
};

}  // namespace Mirewick
