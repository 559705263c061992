#pragma once

#include <map>
#include <memory>
#include <string>

namespace Mirewick {

class SO_ID;

/// The identities of the game's synthesised sounds, made on first use and kept for the whole
/// run: managers and views hold the `SO_ID` they play through `PlaySoundEffect`, and the audio
/// system plays the clip of the same ID.
class SoundLookup {
public:
    SoundLookup();
    ~SoundLookup();
    SoundLookup(const SoundLookup&) = delete;
    SoundLookup& operator=(const SoundLookup&) = delete;

    /// The one identity of `clipId`; the same pointer for every call with the same ID.
    const SO_ID* Sound(const std::string& clipId);

private:
    std::map<std::string, std::unique_ptr<SO_ID>> _ids;
};

}  // namespace Mirewick
