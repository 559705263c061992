/*
 * Passes frame time on and keeps no timer of its own.
 */
#include "persistence/JsonPrefsSaveDriver.h"

#include "persistence/StaticJsonPrefs.h"

namespace Mirewick {

void JsonPrefsSaveDriver::OnUpdate(float dt) {
    StaticJsonPrefs::Tick(dt);
}

}  // namespace Mirewick
