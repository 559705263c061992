/*
 * Loads each picture on the first request for it and answers later requests from a map keyed by
 * the path as given, with one list of loaded sizes per path. Get is the only step that runs the
 * loader; the other lookups use find, so a question about an unknown path adds no entry. Get and
 * Closest stamp the size they return with the current frame, and EvictUnused measures age from
 * those stamps, so ages grow only when NextFrame is called.
 */
#include "engine/TextureCache.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"

namespace Engine {

TextureCache::TextureCache(std::string assetsDir, TextureLoader loader)
    : _assetsDir(std::move(assetsDir)), _loader(std::move(loader)) {}

std::string TextureCache::FullPath(const std::string& path) const {
    // The emptiness test comes first because front() on an empty string is undefined. With the
    // folder "assets", "a.png" becomes "assets/a.png", while "/tmp/a.png" stays as it is.
    if (_assetsDir.empty() || (!path.empty() && path.front() == '/')) {
        return path;
    }
    return _assetsDir.back() == '/' ? _assetsDir + path : _assetsDir + '/' + path;
}

Texture* TextureCache::Get(const std::string& path, Vec2Int pixelSize) {
    Picture& picture = _pictures[path];
    if (picture.missing) {
        return nullptr;
    }
    for (Sized& s : picture.sizes) {
        if (s.size == pixelSize) {
            s.lastUsed = _frame;
            return s.texture.get();
        }
    }
    std::unique_ptr<Texture> texture;
    // Without a loader, or with a side of zero or less, no load is run or counted and the failure
    // path below is taken.
    if (_loader && pixelSize.x > 0 && pixelSize.y > 0) {
        ++_loads;
        texture = _loader(FullPath(path), pixelSize);
    }
    if (!texture) {
        ++_failures;
        picture.missing = true;
        Log::Error("Picture could not be loaded: " + path);
        return nullptr;
    }
    // The list may move its entries as it grows, but each texture sits on the heap, so pointers
    // handed out earlier stay valid until eviction or Clear.
    picture.sizes.push_back({pixelSize, std::move(texture), _frame});
    return picture.sizes.back().texture.get();
}

Texture* TextureCache::Closest(const std::string& path, Vec2Int pixelSize) {
    auto it = _pictures.find(path);
    if (it == _pictures.end()) {
        return nullptr;
    }
    // Widened before multiplying, since 50000 x 50000 would overflow 32 bits. For a wanted 64 x 64
    // (4096), a loaded 32 x 32 is 3072 away and 100 x 100 is 5904 away, so the smaller one wins;
    // on a tie the size loaded first stays.
    const long long wanted = (long long)pixelSize.x * pixelSize.y;
    Sized* best = nullptr;
    for (Sized& s : it->second.sizes) {
        const long long area = (long long)s.size.x * s.size.y;
        if (!best ||
            std::llabs(area - wanted) < std::llabs((long long)best->size.x * best->size.y - wanted)) {
            best = &s;
        }
    }
    if (!best) {
        return nullptr;
    }
    best->lastUsed = _frame;
    return best->texture.get();
}

bool TextureCache::Contains(const std::string& path, Vec2Int pixelSize) const {
    auto it = _pictures.find(path);
    if (it == _pictures.end()) {
        return false;
    }
    if (it->second.missing) {
        return true;
    }
    return std::any_of(it->second.sizes.begin(), it->second.sizes.end(),
                       [&](const Sized& s) { return s.size == pixelSize; });
}

bool TextureCache::IsMissing(const std::string& path) const {
    auto it = _pictures.find(path);
    return it != _pictures.end() && it->second.missing;
}

std::size_t TextureCache::EvictUnused(std::uint64_t frames) {
    std::size_t dropped = 0;
    for (auto& [path, picture] : _pictures) {
        if (picture.sizes.size() < 2) {
            continue;
        }
        auto newest =
            std::max_element(picture.sizes.begin(), picture.sizes.end(),
                             [](const Sized& a, const Sized& b) { return a.lastUsed < b.lastUsed; });
        // Copied out because erasing invalidates the iterator.
        const std::uint64_t keep = newest->lastUsed;
        const std::size_t before = picture.sizes.size();
        bool keptNewest = false;
        std::erase_if(picture.sizes, [&](const Sized& s) {
            // Spares one holder of the newest stamp; others with the same stamp still face the age
            // test. At frame 10 with frames = 3, a size stamped 7 stays (3 is not more than 3) and
            // one stamped 6 goes.
            if (s.lastUsed == keep && !keptNewest) {
                keptNewest = true;
                return false;
            }
            return _frame - s.lastUsed > frames;
        });
        dropped += before - picture.sizes.size();
    }
    return dropped;
}

std::size_t TextureCache::Size() const {
    std::size_t n = 0;
    for (const auto& [path, picture] : _pictures) {
        n += picture.sizes.size();
    }
    return n;
}

}  // namespace Engine
