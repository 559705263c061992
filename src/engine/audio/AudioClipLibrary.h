#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

/// The sounds of the game, by ID. Clips stay where they are once added (sources and devices
/// keep pointers to them); adding a clip under a taken ID is refused.
///
/// A clip can also be added as the recipe that makes it (`AddDeferred`): it is made the first
/// time it is looked up and kept from then on. Long clips a run may never play (the tunes) cost
/// neither start-up time nor memory that way.
class AudioClipLibrary {
public:
    using Maker = std::function<AudioClip()>;

    /// Adds a clip under its ID; the stored clip, or null when the ID is empty or taken.
    const AudioClip* Add(AudioClip clip);
    /// Adds the clip `make` returns under `id`, made on first lookup; false when the ID is empty
    /// or taken.
    bool AddDeferred(std::string id, Maker make);
    /// The clip with this ID, made now if it was deferred; null and an error in the log when
    /// there is none.
    const AudioClip* Find(std::string_view id) const;
    bool Contains(std::string_view id) const {
        return _clips.find(id) != _clips.end() || _deferred.find(id) != _deferred.end();
    }
    /// Whether the clip is in memory (added, or deferred and looked up since).
    bool IsMade(std::string_view id) const { return _clips.find(id) != _clips.end(); }
    std::vector<std::string> Ids() const;
    std::size_t Size() const { return _clips.size() + _deferred.size(); }

private:
    // Making a deferred clip on lookup changes what is stored, not what the library holds.
    mutable std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
    mutable std::map<std::string, Maker, std::less<>> _deferred;
};

}  // namespace Engine
