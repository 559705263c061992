#pragma once

#include <functional>
#include <map>
#include <string>

namespace Engine {

class Scene;
class SceneObject;

/// A named recipe that builds an object tree (components included) and returns its root.
/// Content names templates; code registers the factories.
struct ObjectTemplate {
    std::string name;
    std::function<SceneObject&(Scene& scene, SceneObject* parent)> build;

    bool IsValid() const { return bool(build); }
};

/// The templates a scene knows, by name.
class TemplateRegistry {
public:
    void Register(ObjectTemplate objectTemplate) {
        auto name = objectTemplate.name;
        _templates[name] = std::move(objectTemplate);
    }
    const ObjectTemplate* Find(const std::string& name) const {
        auto it = _templates.find(name);
        return it == _templates.end() ? nullptr : &it->second;
    }
    bool Contains(const std::string& name) const { return _templates.count(name) != 0; }

private:
    std::map<std::string, ObjectTemplate> _templates;
};

}  // namespace Engine
