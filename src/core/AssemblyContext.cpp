/*
 * Hands the assemblies their shared references and creates the two root objects on first request,
 * caching each pointer so that later calls return the same object.
 */
#include "core/AssemblyContext.h"

#include "core/SoundLookup.h"
#include "engine/Scene.h"

namespace Mirewick {

// All arguments but the quit callback are kept as references, so the objects behind them must
// outlive this context.
AssemblyContext::AssemblyContext(Engine::Scene& scene, AssemblyRegistry& registry,
                                 const ContentDatabase& content, const Engine::Settings& settings,
                                 SoundLookup& sounds, StartupSequence& startup,
                                 QuitApplication quitApplication)
    : scene(scene),
      registry(registry),
      content(content),
      settings(settings),
      startup(startup),
      quitApplication(std::move(quitApplication)),
      _sounds(sounds) {}

Engine::SceneObject& AssemblyContext::Managers() {
    if (!_managers) {
        _managers = &scene.CreateObject("Managers");
    }
    return *_managers;
}

Engine::SceneObject& AssemblyContext::Canvas() {
    if (!_canvas) {
        _canvas = &scene.CreateObject("Canvas");
    }
    return *_canvas;
}

const SO_ID* AssemblyContext::Sound(const std::string& clipId) {
    return _sounds.Sound(clipId);
}

}  // namespace Mirewick
