/*
 * Resolves layer names that come from callers, falling back to the default layer with a warning
 * when unknown.
 */
#include "engine/SortingLayers.h"

#include <string>

#include "engine/Log.h"

namespace Engine {

int SortingLayers::IndexOrDefault(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Warning("Unknown sorting layer: " + std::string(name));
        return DEFAULT_INDEX;
    }
    return index;
}

}  // namespace Engine
