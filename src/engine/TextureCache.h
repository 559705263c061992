#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace Engine {

/// A picture made ready for one renderer (an SDL texture, or nothing at all for the null
/// renderer). Backends derive from it.
class Texture {
public:
    explicit Texture(Vec2Int pixelSize) : _pixelSize(pixelSize) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Vec2Int PixelSize() const { return _pixelSize; }

private:
    Vec2Int _pixelSize;
};

/// Turns an asset file into a texture of the given pixel size; null when it cannot.
using TextureLoader = std::function<std::unique_ptr<Texture>(const std::string& fullPath, Vec2Int pixelSize)>;

/// Keeps the pictures a renderer has needed, each rasterised once per pixel size.
///
/// A picture that fails to load is remembered as missing: it logs one error and is not tried
/// again, at any size. Renderers that ask for many sizes (the size on screen changes with the
/// zoom) count frames with `NextFrame` and drop sizes they stopped using with `EvictUnused`.
class TextureCache {
public:
    TextureCache(std::string assetsDir, TextureLoader loader);

    /// The texture of an asset path (relative to the assets folder) at a pixel size, loading it
    /// on first use; null when it is missing or broken.
    Texture* Get(const std::string& path, Vec2Int pixelSize);
    /// The loaded size of this picture closest to `pixelSize` (by area), without loading
    /// anything; null when no size is loaded.
    Texture* Closest(const std::string& path, Vec2Int pixelSize);
    /// Whether the picture at this size has been asked for before (loaded or found missing).
    bool Contains(const std::string& path, Vec2Int pixelSize) const;
    bool IsMissing(const std::string& path) const;

    void NextFrame() { ++_frame; }
    /// Drops textures not used during the last `frames` frames, keeping at least the most
    /// recently used size of each picture. Returns how many were dropped.
    std::size_t EvictUnused(std::uint64_t frames);

    /// Loader runs so far (one per distinct picture and size).
    std::size_t LoadCount() const { return _loads; }
    std::size_t FailedCount() const { return _failures; }
    /// Textures held.
    std::size_t Size() const;
    void Clear() { _pictures.clear(); }

    const std::string& AssetsDir() const { return _assetsDir; }
    std::string FullPath(const std::string& path) const;

private:
    struct Sized {
        Vec2Int size;
        std::unique_ptr<Texture> texture;
        std::uint64_t lastUsed = 0;
    };
    struct Picture {
        bool missing = false;
        std::vector<Sized> sizes;
    };

    std::string _assetsDir;
    TextureLoader _loader;
    std::unordered_map<std::string, Picture> _pictures;
    std::uint64_t _frame = 0;
    std::size_t _loads = 0;
    std::size_t _failures = 0;
};

}  // namespace Engine
