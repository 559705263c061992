#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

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

/// Keeps each picture a renderer has needed, rasterised once per pixel size.
///
/// A picture that fails to load is remembered as missing: it logs one error and is not tried
/// again every frame.
class TextureCache {
public:
    TextureCache(std::string assetsDir, TextureLoader loader);

    /// The texture of an asset path (relative to the assets folder) at a pixel size, loading it
    /// on first use; null when it is missing or broken.
    Texture* Get(const std::string& path, Vec2Int pixelSize);
    /// Whether the picture at this size has been asked for before (loaded or found missing).
    bool Contains(const std::string& path, Vec2Int pixelSize) const;

    /// Loader runs so far (one per distinct picture and size).
    std::size_t LoadCount() const { return _loads; }
    std::size_t FailedCount() const { return _failures; }
    std::size_t Size() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

    const std::string& AssetsDir() const { return _assetsDir; }
    std::string FullPath(const std::string& path) const;

private:
    static std::string Key(const std::string& path, Vec2Int pixelSize);

    std::string _assetsDir;
    TextureLoader _loader;
    std::unordered_map<std::string, std::unique_ptr<Texture>> _entries;
    std::size_t _loads = 0;
    std::size_t _failures = 0;
};

}  // namespace Engine
