/*
 * Creates identities on demand in a map that owns them, so returned pointers die with the lookup.
 */
#include "core/SoundLookup.h"

#include "core/SO_ID.h"

namespace Mirewick {

SoundLookup::SoundLookup() = default;
SoundLookup::~SoundLookup() = default;

const SO_ID* SoundLookup::Sound(const std::string& clipId) {
    std::unique_ptr<SO_ID>& id = _ids[clipId];
    if (!id) {
        id = std::make_unique<SO_ID>(clipId);
    }
    return id.get();
}

}  // namespace Mirewick
