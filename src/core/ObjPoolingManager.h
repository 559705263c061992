#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/IObjectPoolingManager.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/ObjectTemplate.h"

namespace Mirewick {

/// One pool: its name and the template its objects are made from.
struct ObjPoolingTemplate {
    std::string ObjName;
    Engine::ObjectTemplate ObjTemplate;
};

/// The scene's object pool. Each authored template gets a first-in first-out queue of parked
/// objects under its name; handing out takes the oldest parked object or makes a new one, giving
/// back parks it again. Handed-out objects belong to the caller until they are given back; the
/// pool never destroys objects, and objects must not be destroyed while parked.
///
/// The pool keeps handles, not pointers: a parked object that something destroyed after all (or
/// that went with a destroyed parent) is dropped when its turn comes instead of being handed out,
/// and a park node that is gone parks objects at the scene's root.
///
/// Registers itself as `StaticDependency::ObjectPoolingManager` when created.
class ObjPoolingManager : public Engine::Component, public IObjectPoolingManager {
public:
    /// `objPoolParent`: the scene node under which parked objects wait.
    ObjPoolingManager(std::vector<ObjPoolingTemplate> templateList, Engine::SceneObject* objPoolParent)
        : _templateList(std::move(templateList)),
          _objPoolParent(objPoolParent),
          _hasPoolParent(objPoolParent != nullptr) {}

    /// Adds a pool: each subsystem's assembly brings the templates of the objects it pools.
    void AddTemplate(ObjPoolingTemplate entry);

    Engine::SceneObject* GetPooledObject(const std::string& objName, Engine::SceneObject* parent,
                                         Engine::Vec3 position) override;
    Engine::SceneObject* GetPooledObject(const std::string& objName, Engine::SceneObject* parent) override;
    void RestorePooledObject(const std::string& objName, Engine::SceneObject* pooledObject) override;

    /// How many objects of that name are parked (and still exist).
    std::size_t ParkedCount(const std::string& objName) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static bool IsGone(const Engine::ObjectHandle& parked);

    std::vector<ObjPoolingTemplate> _templateList;
    Engine::ObjectHandle _objPoolParent;
    bool _hasPoolParent;
    std::unordered_map<std::string, std::deque<Engine::ObjectHandle>> _pooledObject;
};

}  // namespace Mirewick
