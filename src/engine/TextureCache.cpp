#include "engine/TextureCache.h"

#include "engine/Log.h"

namespace Engine {

TextureCache::TextureCache(std::string assetsDir, TextureLoader loader)
    : _assetsDir(std::move(assetsDir)), _loader(std::move(loader)) {}

std::string TextureCache::Key(const std::string& path, Vec2Int pixelSize) {
    return path + '@' + std::to_string(pixelSize.x) + 'x' + std::to_string(pixelSize.y);
}

std::string TextureCache::FullPath(const std::string& path) const {
    if (_assetsDir.empty() || (!path.empty() && path.front() == '/')) {
        return path;
    }
    return _assetsDir.back() == '/' ? _assetsDir + path : _assetsDir + '/' + path;
}

Texture* TextureCache::Get(const std::string& path, Vec2Int pixelSize) {
    const std::string key = Key(path, pixelSize);
    auto it = _entries.find(key);
    if (it != _entries.end()) {
        return it->second.get();
    }
    std::unique_ptr<Texture> texture;
    if (_loader && pixelSize.x > 0 && pixelSize.y > 0) {
        ++_loads;
        texture = _loader(FullPath(path), pixelSize);
    }
    if (!texture) {
        ++_failures;
        Log::Error("Picture could not be loaded: " + path);
    }
    return _entries.emplace(key, std::move(texture)).first->second.get();
}

bool TextureCache::Contains(const std::string& path, Vec2Int pixelSize) const {
    return _entries.count(Key(path, pixelSize)) != 0;
}

}  // namespace Engine
