#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Engine {

/// A pose of the object at a moment of a clip, relative to its resting transform.
struct AnimationKey {
    float time = 0.0f;
    Vec2 offset{};
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
};

/// One animation: sprite frames at a fixed rate and/or transform keys (blended linearly), with
/// named events at moments of the clip.
struct AnimationClip {
    std::string name;
    std::vector<Sprite> frames;
    float framesPerSecond = 8.0f;
    std::vector<AnimationKey> keys;
    /// Seconds; 0 takes the longer of the frames and the last key.
    float length = 0.0f;
    bool loop = true;
    std::vector<std::pair<float, std::string>> events;

    float Length() const;
};

/// A small state machine of animation clips for one object.
///
/// Each state plays its clip. Transitions leave a state (or any state, with from "*") when their
/// trigger is set, or, with no trigger, when the state's clip has played to its end. A trigger
/// stays set until a transition uses it or it is reset. Events fire once each time the clip
/// passes their moment. The current frame goes to the object's sprite renderer (or interface
/// image), the current pose to the object's transform on top of where it rested when the
/// animator started.
class Animator : public Component {
public:
    static constexpr const char* ANY_STATE = "*";

    void AddState(AnimationClip clip);
    bool HasState(const std::string& name) const { return _states.count(name) != 0; }
    /// The state entered on start (the first one added, unless set).
    void SetDefaultState(const std::string& name) { _default = name; }
    void AddTransition(const std::string& from, const std::string& trigger, const std::string& to);

    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger) { _triggers.erase(trigger); }
    bool IsTriggerSet(const std::string& trigger) const { return _triggers.count(trigger) != 0; }
    /// Jumps to a state at its start; false for an unknown state.
    bool Play(const std::string& state);

    const std::string& CurrentState() const { return _current; }
    float StateTime() const { return _time; }
    /// The clip of the current state has played to its end (never for a looping clip).
    bool IsStateFinished() const;

    /// Raised with the event's name when the clip passes it.
    CallbackList<const std::string&> OnAnimationEvent;
    CallbackList<const std::string&> OnStateEntered;

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;

private:
    struct Transition {
        std::string from;
        std::string trigger;
        std::string to;
    };
    void Enter(const std::string& state);
    void Apply();
    void FireEvents(float from, float to, const AnimationClip& clip);
    bool TryTransitions();

    std::map<std::string, AnimationClip> _states;
    std::vector<Transition> _transitions;
    std::set<std::string> _triggers;
    std::string _default;
    std::string _current;
    float _time = 0.0f;
    Vec3 _restPosition{};
    Vec3 _restScale{1.0f, 1.0f, 1.0f};
    float _restRotation = 0.0f;
    bool _started = false;
};

}  // namespace Engine
