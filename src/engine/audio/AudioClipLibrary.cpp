#include "engine/audio/AudioClipLibrary.h"

#include "engine/Log.h"

namespace Engine {

const AudioClip* AudioClipLibrary::Add(AudioClip clip) {
    if (clip.id.empty() || Contains(clip.id)) {
        Log::Warning("Audio clip refused (empty or taken ID): " + clip.id);
        return nullptr;
    }
    std::string id = clip.id;
    auto stored = std::make_unique<AudioClip>(std::move(clip));
    const AudioClip* p = stored.get();
    _clips.emplace(std::move(id), std::move(stored));
    return p;
}

const AudioClip* AudioClipLibrary::Find(std::string_view id) const {
    auto it = _clips.find(id);
    if (it == _clips.end()) {
        Log::Error("Audio clip not found: " + std::string(id));
        return nullptr;
    }
    return it->second.get();
}

std::vector<std::string> AudioClipLibrary::Ids() const {
    std::vector<std::string> out;
    for (const auto& [id, clip] : _clips) {
        out.push_back(id);
    }
    return out;
}

}  // namespace Engine
