/*
 * Turns picture paths and sound IDs read from content into checked strings and shared pointers. A
 * failed check is reported at the field's own path and gives an empty result. The error list,
 * sections and sound table are held by reference and must outlive the context.
 */
#include "core/ContentLoadContext.h"

#include <filesystem>

#include "core/ContentNode.h"
#include "core/SO_ID.h"

namespace Mirewick {

ContentLoadContext::ContentLoadContext(std::string assetsDir, ContentErrors& errors,
                                       const std::vector<std::unique_ptr<ContentSection>>& sections,
                                       SoundTable& sounds)
    : _assetsDir(std::move(assetsDir)), _errors(errors), _sections(sections), _sounds(sounds) {}

std::optional<std::string> ContentLoadContext::Picture(const ContentNode& parent, const std::string& key) {
    std::optional<std::string> path = parent.String(key);
    if (!path) {
        return std::nullopt;
    }
    if (!CheckPicture(parent.Field(key), *path)) {
        return std::nullopt;
    }
    return path;
}

bool ContentLoadContext::CheckPicture(const ContentNode& at, const std::string& path) {
    if (path.empty()) {
        at.Error("empty picture path");
        return false;
    }
    const std::filesystem::path relative(path);
    // Parts are compared whole, so `a/../b.svg` is refused although it would end up inside, while
    // `a..b.svg` passes.
    bool leavesFolder = relative.is_absolute() || path.find('\\') != std::string::npos;
    for (const auto& part : relative) {
        leavesFolder = leavesFolder || part == "..";
    }
    if (leavesFolder) {
        at.Error("picture path '" + path + "' must be relative to the assets folder and stay inside it");
        return false;
    }
    if (_assetsDir.empty()) {
        return true;
    }
    // With an error code the test returns false instead of throwing, so a file that cannot be
    // examined is reported as missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(_assetsDir) / relative, ec)) {
        at.Error("missing picture file '" + path + "' in " + _assetsDir);
        return false;
    }
    return true;
}

const SO_ID* ContentLoadContext::Sound(const ContentNode& parent, const std::string& key) {
    ContentNode field = parent.Field(key);
    std::optional<std::string> id = field.AsString();
    if (!id) {
        return nullptr;
    }
    if (id->empty()) {
        field.Error("empty sound ID");
        return nullptr;
    }
    // Indexing adds an empty slot for a new ID, filled just below. The table owns the object, so
    // the returned pointer lives as long as its entry.
    std::unique_ptr<SO_ID>& sound = _sounds[*id];
    if (!sound) {
        sound = std::make_unique<SO_ID>(*id);
    }
    return sound.get();
}

}  // namespace Mirewick
