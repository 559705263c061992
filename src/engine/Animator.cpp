#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiImage.h"

namespace Engine {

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

void Animator::AddState(AnimationClip clip) {
    std::string name = clip.name;
    if (_default.empty()) {
        _default = name;
    }
    std::sort(clip.keys.begin(), clip.keys.end(),
              [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    _states[name] = std::move(clip);
    // An animator set up after it started begins in its default state as soon as it has one.
    if (_started && _current.empty() && name == _default) {
        Enter(name);
    }
}

void Animator::AddTransition(const std::string& from, const std::string& trigger, const std::string& to) {
    _transitions.push_back({from, trigger, to});
}

void Animator::SetTrigger(const std::string& trigger) {
    _triggers.insert(trigger);
}

bool Animator::Play(const std::string& state) {
    if (!HasState(state)) {
        Log::Error("Animator state not found: " + state);
        return false;
    }
    Enter(state);
    return true;
}

bool Animator::IsStateFinished() const {
    auto it = _states.find(_current);
    return it != _states.end() && !it->second.loop && _time >= it->second.Length();
}

void Animator::OnCreate() {
    _restPosition = Object().LocalPosition();
    _restScale = Object().LocalScale();
    _restRotation = Object().LocalRotation();
    _started = true;
    if (_current.empty() && HasState(_default)) {
        Enter(_default);
    }
}

void Animator::Enter(const std::string& state) {
    _current = state;
    _time = 0.0f;
    if (_started) {
        Apply();
    }
    OnStateEntered.Invoke(_current);
    auto it = _states.find(_current);
    if (it != _states.end()) {
        // Events at the very start fire on entry.
        for (const auto& [time, name] : it->second.events) {
            if (time <= 0.0f) {
                OnAnimationEvent.Invoke(name);
            }
        }
    }
}

bool Animator::TryTransitions() {
    for (const Transition& t : _transitions) {
        if (t.from != _current && t.from != ANY_STATE) {
            continue;
        }
        if (t.to == _current && t.from == ANY_STATE) {
            continue;  // an any-state transition does not restart the state it leads to
        }
        const bool fires = t.trigger.empty() ? IsStateFinished() : IsTriggerSet(t.trigger);
        if (fires && HasState(t.to)) {
            if (!t.trigger.empty()) {
                _triggers.erase(t.trigger);
            }
            Enter(t.to);
            return true;
        }
    }
    return false;
}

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
    auto it = _states.find(_current);
    if (it == _states.end()) {
        return;
    }
    const AnimationClip& clip = it->second;
    const float length = clip.Length();
    const float before = _time;
    _time += dt;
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
        _time = std::min(_time, std::max(length, 0.0f));
        FireEvents(before, _time, clip);
    }
    Apply();
    TryTransitions();
}

void Animator::Apply() {
    auto it = _states.find(_current);
    if (it == _states.end()) {
        return;
    }
    const AnimationClip& clip = it->second;
    if (!clip.frames.empty() && clip.framesPerSecond > 0.0f) {
        std::size_t frame = std::size_t(_time * clip.framesPerSecond);
        frame = clip.loop ? frame % clip.frames.size() : std::min(frame, clip.frames.size() - 1);
        const Sprite& sprite = clip.frames[frame];
        if (auto* r = Object().GetComponent<SpriteRenderer>()) {
            if (!(r->GetSprite() == sprite)) {
                r->SetSprite(sprite);
            }
        } else if (auto* image = Object().GetComponent<UiImage>()) {
            image->SetSprite(sprite);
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
                    const float t = span > 0.0f ? Clamp((_time - a.time) / span, 0.0f, 1.0f) : 1.0f;
                    pose.offset = {Lerp(a.offset.x, b.offset.x, t), Lerp(a.offset.y, b.offset.y, t)};
                    pose.scale = {Lerp(a.scale.x, b.scale.x, t), Lerp(a.scale.y, b.scale.y, t)};
                    pose.rotation = Lerp(a.rotation, b.rotation, t);
                    break;
                }
            }
        }
        Object().SetLocalPosition(
            {_restPosition.x + pose.offset.x, _restPosition.y + pose.offset.y, _restPosition.z});
        Object().SetLocalScale({_restScale.x * pose.scale.x, _restScale.y * pose.scale.y, _restScale.z});
        Object().SetLocalRotation(_restRotation + pose.rotation);
    }
}

}  // namespace Engine
