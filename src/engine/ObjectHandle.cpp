/*
 * Builds a handle by copying the one its object issues.
 */
#include "engine/ObjectHandle.h"

#include "engine/SceneObject.h"

namespace Engine {

ObjectHandle::ObjectHandle(const SceneObject* object) {
    if (object) {
        *this = object->Handle();
    }
}

}  // namespace Engine
