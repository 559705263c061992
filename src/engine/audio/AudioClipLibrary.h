#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

/// The sounds of the game, by ID. Clips stay where they are once added (sources and devices
/// keep pointers to them); adding a clip under a taken ID is refused.
class AudioClipLibrary {
public:
    /// Adds a clip under its ID; the stored clip, or null when the ID is empty or taken.
    const AudioClip* Add(AudioClip clip);
    /// The clip with this ID; null and an error in the log when there is none.
    const AudioClip* Find(std::string_view id) const;
    bool Contains(std::string_view id) const { return _clips.find(id) != _clips.end(); }
    std::vector<std::string> Ids() const;
    std::size_t Size() const { return _clips.size(); }

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
};

}  // namespace Engine
