#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Engine {

class SpriteRenderer;
class UiImage;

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
///
/// States and triggers are authored by name; the animator numbers them as they are added and
/// works by number every frame. Code that sets a trigger often can keep its number
/// (`TriggerIndex`) and skip the name lookup.
class Animator : public Component {
public:
    static constexpr const char* ANY_STATE = "*";

    void AddState(AnimationClip clip);
    bool HasState(const std::string& name) const { return StateIndex(name) >= 0; }
    /// The state's number, or -1 for an unknown state.
    int StateIndex(const std::string& name) const;
    /// The state entered on start (the first one added, unless set).
    void SetDefaultState(const std::string& name) { _default = name; }
    void AddTransition(const std::string& from, const std::string& trigger, const std::string& to);

    /// The trigger's number (a trigger is known once named here, by a transition or when set).
    int TriggerIndex(const std::string& trigger);
    void SetTrigger(const std::string& trigger) { SetTrigger(TriggerIndex(trigger)); }
    void SetTrigger(int trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const;
    /// Jumps to a state at its start; false for an unknown state.
    bool Play(const std::string& state);

    /// The current state's name (empty before any).
    const std::string& CurrentState() const;
    /// The current state's number, or -1.
    int CurrentStateIndex() const { return _current; }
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
    static constexpr int NONE = -1;

    struct State {
        std::string name;  // never changes, so that references to it stay good
        AnimationClip clip;
        float length = 0.0f;  // the clip's, worked out once
    };
    struct Transition {
        std::string from;
        std::string trigger;
        std::string to;
        bool fromAny = false;
        int fromState = NONE;
        int toState = NONE;
        int triggerIndex = NONE;  // none: on the clip's end
    };
    bool CurrentNameEmpty() const { return _current == NONE || _states[std::size_t(_current)]->name.empty(); }
    /// Works out, for each state (and for none), the transitions that can leave it, in order.
    void ResolveTransitions();
    void Enter(int state);
    void Apply();
    void FireEvents(float from, float to, const AnimationClip& clip);
    bool TryTransitions();
    void SetTriggerFlag(int trigger, bool set);
    int FindTrigger(const std::string& trigger) const;

    // States are held by pointer: a callback may add states while the animator holds one.
    std::vector<std::unique_ptr<State>> _states;
    std::vector<Transition> _transitions;
    // The transitions that may fire from each state, in order: those of state s (none: -1) are
    // `_leaving[_leaving[s + 1]]` up to `_leaving[_leaving[s + 2]]`: the first entries are where
    // each state's list starts.
    std::vector<std::uint32_t> _leaving;
    bool _transitionsResolved = false;
    // An animator has a handful of states and triggers: a short list is faster to search than a
    // map is to build and to free.
    struct Trigger {
        std::string name;
        bool set = false;
    };
    std::vector<Trigger> _triggers;
    int _triggersSet = 0;  // how many are set
    std::string _default;
    int _current = NONE;
    float _time = 0.0f;
    Vec3 _restPosition{};
    Vec3 _restScale{1.0f, 1.0f, 1.0f};
    float _restRotation = 0.0f;
    bool _started = false;
    // Where frames go: looked up again only when the object gets components.
    std::size_t _targetsFoundAmong = 0;
    SpriteRenderer* _spriteTarget = nullptr;
    UiImage* _imageTarget = nullptr;
    // The frame last given to the sprite renderer, and the renderer's sprite version after it.
    const Sprite* _appliedFrame = nullptr;
    std::uint32_t _appliedVersion = 0;
};

}  // namespace Engine
