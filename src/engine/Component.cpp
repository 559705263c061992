/*
 * Checks a component's own flags and its object's state before handing work to the object or to
 * the scene's routine scheduler. The scene is reached through _object, so the component must
 * already be attached to one.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace Engine {

Scene& Component::GetScene() const {
    return _object->GetScene();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the checks below, so a component that is inactive or not yet created still
    // keeps the new setting.
    _enabled = enabled;
    if (!_created || _destroyed || !_object->IsActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        _object->Activate(*this);
    } else {
        _object->Deactivate(*this, false);  // routines live on while the object is active
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_destroyed || !_object->IsActiveInHierarchy()) {
        // It could never be stopped by its object going inactive, and would run on regardless.
        Log::Warning("Routine not started: " + _object->Name() +
                     (_destroyed ? " is destroyed" : " is inactive"));
        return {};
    }
    return GetScene().Routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
    GetScene().Routines().StopAll(this);
}

LifetimeToken Component::Lifetime() const {
    if (_destroyed || !IsActiveAndEnabled()) {
        return LifetimeToken::Expired();
    }
    // Made on the first request and reused for later tokens until it is reset.
    if (!_life) {
        _life = std::make_shared<char>();
    }
    return LifetimeToken(_life);
}

}  // namespace Engine
