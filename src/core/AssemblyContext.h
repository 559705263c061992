#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

namespace Engine {
class Scene;
class SceneObject;
struct Settings;
}  // namespace Engine

namespace Mirewick {

class AssemblyRegistry;
class ContentDatabase;
class SO_ID;
class SoundLookup;
class StartupSequence;

/// What every subsystem's assembly receives to add its managers and views to the one game
/// scene. It lives in core so that each subsystem can take it without knowing the app or one
/// another: what they exchange goes through `registry`, the order their managers start in
/// through `startup`.
///
/// The app calls the assemblies inside one build of the scene, in a fixed order, which is also
/// the order of the scene's objects and of their creation steps.
class AssemblyContext {
public:
    /// Ends the app after the current frame with an exit code: the quit buttons of the prompts.
    using QuitApplication = std::function<void(int exitCode)>;

    AssemblyContext(Engine::Scene& scene, AssemblyRegistry& registry, const ContentDatabase& content,
                    const Engine::Settings& settings, SoundLookup& sounds, StartupSequence& startup,
                    QuitApplication quitApplication);

    Engine::Scene& scene;
    AssemblyRegistry& registry;
    const ContentDatabase& content;
    const Engine::Settings& settings;
    StartupSequence& startup;
    const QuitApplication quitApplication;

    /// The object that holds the scene's managers, made by the first assembly that asks.
    Engine::SceneObject& Managers();
    /// The root of the interface, made by the first assembly that asks.
    Engine::SceneObject& Canvas();
    /// The identity of a synthesised sound (`Engine::AudioSynth`'s clip IDs).
    const SO_ID* Sound(const std::string& clipId);

    /// Every button named `buttonName` closes its panel or prompt: while one shows, the back key
    /// presses it (`CoreAssembly::JoinBackKey`, once the scene is built).
    void CloseOnBackKey(const std::string& buttonName) { _backKeyClosers.insert(buttonName); }
    const std::set<std::string>& BackKeyClosers() const { return _backKeyClosers; }

    /// A prompt the game shows by itself (a lost connection, a failed save, a dialogue) that an
    /// input script may raise by `name` with its `raise` line, so that scripted checks can look
    /// at it without waiting for what brings it up.
    void RaiseOnScript(const std::string& name, std::function<void()> raise) {
        _raisable[name] = std::move(raise);
    }
    /// The prompts scripts may raise, by name.
    std::map<std::string, std::function<void()>> TakeRaisablePrompts() { return std::move(_raisable); }

private:
    SoundLookup& _sounds;
    Engine::SceneObject* _managers = nullptr;
    Engine::SceneObject* _canvas = nullptr;
    std::set<std::string> _backKeyClosers;
    std::map<std::string, std::function<void()>> _raisable;
};

}  // namespace Mirewick
