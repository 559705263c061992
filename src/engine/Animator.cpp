/*
 * Runs a state machine of clips on one scene object, writing sprite frames and key poses to it.
 * States, triggers and transitions are declared by name and turned into indices and a flat lookup
 * table when a transition check finds the table out of date. An update checks transitions,
 * advances the clock, fires the clip's events, writes the pose and checks transitions again.
 * Listeners run in the middle of these steps and may themselves enter another state.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiImage.h"

namespace Engine {

// A length set by hand wins. Otherwise the longer of frames and keys counts: 12 frames at 10 per
// second last 1.2 s, but a key at 1.5 s makes it 1.5. A clip with neither has length 0 and, unless
// it loops, is finished as soon as it is entered.
float AnimationClip::Length() const {
    if (length > 0.0f) {
        return length;
    }
    float l = 0.0f;
    if (!frames.empty() && framesPerSecond > 0.0f) {
        l = float(frames.size()) / framesPerSecond;
    }
    for (const AnimationKey& k : keys) {
        l = std::max(l, k.time);
    }
    return l;
}

// The first state with a name becomes the default. Adding a name again replaces the clip in place,
// so its index and the transitions already resolved to it stay valid.
void Animator::AddState(AnimationClip clip) {
    std::string name = clip.name;
    if (_default.empty()) {
        _default = name;
    }
    // Apply() walks neighbouring keys and takes the last one as the end, so they must be in order
    // of time.
    std::sort(clip.keys.begin(), clip.keys.end(),
              [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    int index = StateIndex(name);
    if (index == NONE) {
        index = int(_states.size());
        // States are held by pointer, so references to them survive when a listener adds more and
        // the vector grows.
        _states.push_back(std::make_unique<State>());
        _states.back()->name = name;
        // Transitions may have been declared before this state existed and can lead to it now.
        _transitionsResolved = false;
    }
    State& state = *_states[std::size_t(index)];
    state.clip = std::move(clip);
    _appliedFrame = nullptr;  // a replaced clip's frames may live where the old ones did
    state.length = state.clip.Length();
    // An animator set up after it started begins in its default state as soon as it has one.
    if (_started && CurrentNameEmpty() && name == _default) {
        Enter(index);
    }
}

int Animator::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i]->name == name) {
            return int(i);
        }
    }
    return NONE;
}

// The states named here need not exist yet. An empty trigger means the transition fires when the
// clip is over.
void Animator::AddTransition(const std::string& from, const std::string& trigger, const std::string& to) {
    _transitions.push_back({from, trigger, to});
    if (!trigger.empty()) {
        TriggerIndex(trigger);
    }
    _transitionsResolved = false;
}

// Builds one array that holds offsets first and transition indices behind them. The offsets at
// current + 1 and current + 2 bound the list for a state, with "no state" taking the first pair.
// With two states there are four offsets; if no state has 0 transitions, the first state 2 and the
// second 1, they are 4, 4, 6, 7. Within a list the order of declaration is kept, which decides who
// wins when several could fire.
void Animator::ResolveTransitions() {
    for (Transition& t : _transitions) {
        t.fromAny = t.from == ANY_STATE;
        t.fromState = StateIndex(t.from);
        t.toState = StateIndex(t.to);
        t.triggerIndex = t.trigger.empty() ? NONE : TriggerIndex(t.trigger);
    }
    // A name matches the current state as the current state's name would: an empty name also
    // matches when there is no state.
    auto names = [this](int current, int state, const std::string& name) {
        const bool currentEmpty = current == NONE || _states[std::size_t(current)]->name.empty();
        return name.empty() ? currentEmpty : state != NONE && state == current;
    };
    const std::size_t starts = _states.size() + 2;
    _leaving.assign(starts, 0);
    _leaving[0] = std::uint32_t(starts);
    for (int current = NONE; current < int(_states.size()); ++current) {
        for (std::size_t i = 0; i < _transitions.size(); ++i) {
            const Transition& t = _transitions[i];
            if (!t.fromAny && !names(current, t.fromState, t.from)) {
                continue;
            }
            if (t.fromAny && names(current, t.toState, t.to)) {
                continue;  // an any-state transition does not restart the state it leads to
            }
            if (t.toState == NONE) {
                continue;  // leads to no state (yet)
            }
            _leaving.push_back(std::uint32_t(i));
        }
        _leaving[std::size_t(current + 2)] = std::uint32_t(_leaving.size());
    }
    _transitionsResolved = true;
}

void Animator::SetTriggerFlag(int trigger, bool set) {
    bool& flag = _triggers[std::size_t(trigger)].set;
    // Only real changes are counted, so setting a trigger twice adds one. TryTransitions() relies
    // on the count to skip its search.
    if (flag != set) {
        flag = set;
        _triggersSet += set ? 1 : -1;
    }
}

int Animator::FindTrigger(const std::string& trigger) const {
    for (std::size_t i = 0; i < _triggers.size(); ++i) {
        if (_triggers[i].name == trigger) {
            return int(i);
        }
    }
    return NONE;
}

int Animator::TriggerIndex(const std::string& trigger) {
    const int index = FindTrigger(trigger);
    if (index != NONE) {
        return index;
    }
    _triggers.push_back({trigger, false});
    return int(_triggers.size()) - 1;
}

void Animator::SetTrigger(int trigger) {
    // An index out of range, such as the NONE of a failed search, is ignored.
    if (trigger >= 0 && std::size_t(trigger) < _triggers.size()) {
        SetTriggerFlag(trigger, true);
    }
}

void Animator::ResetTrigger(const std::string& trigger) {
    const int index = FindTrigger(trigger);
    if (index != NONE) {
        SetTriggerFlag(index, false);
    }
}

bool Animator::IsTriggerSet(const std::string& trigger) const {
    const int index = FindTrigger(trigger);
    return index != NONE && _triggers[std::size_t(index)].set;
}

// Enters the state even if it is already current, which restarts its clip. Triggers that are set
// stay set.
bool Animator::Play(const std::string& state) {
    const int index = StateIndex(state);
    if (index == NONE) {
        Log::Error("Animator state not found: " + state);
        return false;
    }
    Enter(index);
    return true;
}

const std::string& Animator::CurrentState() const {
    // A static empty string, because the function returns a reference that must outlive the call.
    static const std::string none;
    return _current == NONE ? none : _states[std::size_t(_current)]->name;
}

bool Animator::IsStateFinished() const {
    if (_current == NONE) {
        return false;
    }
    const State& state = *_states[std::size_t(_current)];
    return !state.clip.loop && _time >= state.length;
}

void Animator::OnCreate() {
    // The rest pose is taken before anything is applied, since Apply() lays every key pose on top
    // of it.
    _restPosition = Object().LocalPosition();
    _restScale = Object().LocalScale();
    _restRotation = Object().LocalRotation();
    _started = true;
    // A named state chosen by Play() before creation is kept; the default steps in only when there
    // is none.
    if (CurrentNameEmpty() && HasState(_default)) {
        Enter(StateIndex(_default));
    }
}

void Animator::Enter(int state) {
    _current = state;
    _time = 0.0f;
    // The pose is written before the listeners run, so they see the object in its new state.
    // Before creation there is no rest pose to build on, so this waits.
    if (_started) {
        Apply();
    }
    OnStateEntered.Invoke(_states[std::size_t(state)]->name);
    if (_current != NONE) {
        // Events at the very start fire on entry (of the state current after the callbacks).
        for (const auto& [time, name] : _states[std::size_t(_current)]->clip.events) {
            if (time <= 0.0f) {
                OnAnimationEvent.Invoke(name);
            }
        }
    }
}

// Takes at most one transition per call, the first in declaration order that can fire. A trigger
// no transition uses stays set until one does or it is reset.
bool Animator::TryTransitions() {
    if (!_transitionsResolved) {
        ResolveTransitions();
    }
    // A transition fires on its trigger, or (without one) when the clip is over: most frames
    // have neither.
    if (_triggersSet == 0 && !IsStateFinished()) {
        return false;
    }
    const std::size_t end = _leaving[std::size_t(_current + 2)];
    for (std::size_t k = _leaving[std::size_t(_current + 1)]; k < end; ++k) {
        const Transition& t = _transitions[_leaving[k]];
        const bool fires =
            t.triggerIndex == NONE ? IsStateFinished() : _triggers[std::size_t(t.triggerIndex)].set;
        if (fires) {
            // Cleared before entering, so that a listener setting the same trigger again is not
            // undone.
            if (t.triggerIndex != NONE) {
                SetTriggerFlag(t.triggerIndex, false);
            }
            Enter(t.toState);  // callbacks may add states and transitions: nothing here is read after
            return true;
        }
    }
    return false;
}

// The range excludes its start and includes its end, so an event on the border of two steps fires
// once: at 0.5 it fires in the step 0.4 to 0.5 and not in 0.5 to 0.6. Events at 0 are never caught
// here on a start from 0, so the callers fire them.
void Animator::FireEvents(float from, float to, const AnimationClip& clip) {
    for (const auto& [time, name] : clip.events) {
        if (time > from && time <= to) {
            OnAnimationEvent.Invoke(name);
        }
    }
}

void Animator::OnUpdate(float dt) {
    // Triggered transitions first; a clip that just ended hands over on the next check.
    TryTransitions();
    if (_current == NONE) {
        return;
    }
    const State& state = *_states[std::size_t(_current)];
    const AnimationClip& clip = state.clip;
    const float length = state.length;
    const float before = _time;
    _time += dt;
    // With length 1.0, a step of 0.3 from 0.9 fires the events up to 1.0, wraps to 0.2, then fires
    // those at the start and up to 0.2. A step over several lengths counts as one wrap. A loop of
    // length 0 takes the other branch, which avoids dividing by zero.
    if (clip.loop && length > 0.0f) {
        if (_time >= length) {
            FireEvents(before, length, clip);
            _time = std::fmod(_time, length);
            // Events at the loop's start fire as it comes round.
            for (const auto& [time, name] : clip.events) {
                if (time <= 0.0f) {
                    OnAnimationEvent.Invoke(name);
                }
            }
            FireEvents(0.0f, _time, clip);
        } else {
            FireEvents(before, _time, clip);
        }
    } else {
        // A clip that does not loop stops on its length and holds its last pose there.
        _time = std::min(_time, std::max(length, 0.0f));
        FireEvents(before, _time, clip);
    }
    Apply();
    // The clock may just have reached the end, so a transition without a trigger can follow within
    // the same update.
    TryTransitions();
}

void Animator::Apply() {
    if (_current == NONE) {
        return;
    }
    const AnimationClip& clip = _states[std::size_t(_current)]->clip;
    if (!clip.frames.empty() && clip.framesPerSecond > 0.0f) {
        std::size_t frame = std::size_t(_time * clip.framesPerSecond);
        // At 8 frames and 8 per second, a finished clip at 1.0 s computes frame 8; the limit holds
        // it on the last one, 7.
        frame = clip.loop ? frame % clip.frames.size() : std::min(frame, clip.frames.size() - 1);
        const Sprite& sprite = clip.frames[frame];
        // Components are never taken off an object: the targets change only when it gets more.
        const std::size_t components = Object().Components().size();
        if (_targetsFoundAmong != components) {
            _spriteTarget = Object().GetComponent<SpriteRenderer>();
            _imageTarget = Object().GetComponent<UiImage>();
            _targetsFoundAmong = components;
        }
        if (_spriteTarget) {
            // Unchanged since this very frame was given: nothing to compare.
            const bool stillOurs =
                _appliedFrame == &sprite && _spriteTarget->SpriteVersion() == _appliedVersion;
            if (!stillOurs) {
                if (!(_spriteTarget->GetSprite() == sprite)) {
                    _spriteTarget->SetSprite(sprite);
                }
                _appliedFrame = &sprite;
                // Read after the sprite was set, so it covers our own write; a later change by
                // someone else alters the version and the frame is given again.
                _appliedVersion = _spriteTarget->SpriteVersion();
            }
        } else if (_imageTarget) {
            _imageTarget->SetSprite(sprite);
        }
    }
    if (!clip.keys.empty()) {
        AnimationKey pose = clip.keys.front();
        if (_time >= clip.keys.back().time) {
            pose = clip.keys.back();
        } else {
            for (std::size_t i = 1; i < clip.keys.size(); ++i) {
                const AnimationKey& a = clip.keys[i - 1];
                const AnimationKey& b = clip.keys[i];
                if (_time <= b.time) {
                    const float span = b.time - a.time;
                    // Keys at 0 and 2 s give 0.25 at 0.5 s, so an offset from 0 to 10 stands at
                    // 2.5. Before the first key the clamp holds its pose, and two keys at the same
                    // time jump to the later one instead of dividing by zero.
                    const float t = span > 0.0f ? Clamp((_time - a.time) / span, 0.0f, 1.0f) : 1.0f;
                    pose.offset = {Lerp(a.offset.x, b.offset.x, t), Lerp(a.offset.y, b.offset.y, t)};
                    pose.scale = {Lerp(a.scale.x, b.scale.x, t), Lerp(a.scale.y, b.scale.y, t)};
                    pose.rotation = Lerp(a.rotation, b.rotation, t);
                    break;
                }
            }
        }
        // Computed from the rest pose every time, so offsets do not add up over frames; a clip
        // with keys thereby overwrites a position set elsewhere.
        Object().SetLocalPosition(
            {_restPosition.x + pose.offset.x, _restPosition.y + pose.offset.y, _restPosition.z});
        // Scale multiplies where offset and rotation add: a rest scale of 2 with a key of 1.5
        // gives 3.
        Object().SetLocalScale({_restScale.x * pose.scale.x, _restScale.y * pose.scale.y, _restScale.z});
        Object().SetLocalRotation(_restRotation + pose.rotation);
    }
}

}  // namespace Engine
