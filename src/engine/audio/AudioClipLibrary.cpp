/*
 * Stores clips by ID, either ready or as a maker that the first lookup runs. That lookup moves the
 * ID from the deferred map to the made one, so an ID is in one map at a time and later lookups
 * return the same clip.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>

#include "engine/Log.h"

namespace Engine {

const AudioClip* AudioClipLibrary::Add(AudioClip clip) {
    if (clip.id.empty() || Contains(clip.id)) {
        Log::Warning("Audio clip refused (empty or taken ID): " + clip.id);
        return nullptr;
    }
    // Copied first, because the clip, ID included, is moved from on the next line.
    std::string id = clip.id;
    auto stored = std::make_unique<AudioClip>(std::move(clip));
    const AudioClip* p = stored.get();
    _clips.emplace(std::move(id), std::move(stored));
    return p;
}

bool AudioClipLibrary::AddDeferred(std::string id, Maker make) {
    if (id.empty() || !make || Contains(id)) {
        Log::Warning("Audio clip refused (empty or taken ID): " + id);
        return false;
    }
    _deferred.emplace(std::move(id), std::move(make));
    return true;
}

const AudioClip* AudioClipLibrary::Find(std::string_view id) const {
    if (auto it = _clips.find(id); it != _clips.end()) {
        return it->second.get();
    }
    auto deferred = _deferred.find(id);
    if (deferred == _deferred.end()) {
        Log::Error("Audio clip not found: " + std::string(id));
        return nullptr;
    }
    std::string key = deferred->first;
    // The maker runs before either map changes, so if it throws, the clip stays deferred.
    auto clip = std::make_unique<AudioClip>(deferred->second());
    clip->id = key;  // stored under the ID it was promised as
    _deferred.erase(deferred);
    const AudioClip* p = clip.get();
    _clips.emplace(std::move(key), std::move(clip));
    return p;
}

std::vector<std::string> AudioClipLibrary::Ids() const {
    std::vector<std::string> out;
    for (const auto& [id, clip] : _clips) {
        out.push_back(id);
    }
    for (const auto& [id, make] : _deferred) {
        out.push_back(id);
    }
    // Each map is ordered by itself, but the two runs joined together are not.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace Engine
