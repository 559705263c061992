#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ContentErrors.h"
#include "core/ContentSection.h"
#include "core/SO_ID.h"

namespace Mirewick {

class ContentNode;

/// What sections share while content loads: the problem list, the assets folder that pictures
/// are checked against, the sections loaded so far and the sound identities, which content names
/// by string and which are made once per ID so that every record naming a sound shares it.
class ContentLoadContext {
public:
    using SoundTable = std::map<std::string, std::unique_ptr<SO_ID>>;

    ContentLoadContext(std::string assetsDir, ContentErrors& errors,
                       const std::vector<std::unique_ptr<ContentSection>>& sections, SoundTable& sounds);

    ContentErrors& Errors() { return _errors; }
    /// Empty when pictures are not checked against files.
    const std::string& AssetsDir() const { return _assetsDir; }
    /// The folder the content files are read from, for sections that read more files (tables).
    const std::string& ContentDir() const { return _contentDir; }
    void SetContentDir(std::string contentDir) { _contentDir = std::move(contentDir); }

    /// The first section of this type, or null.
    template <class T>
    T* Section() const {
        for (const auto& section : _sections) {
            if (auto* typed = dynamic_cast<T*>(section.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    /// Reads a required picture path from field `key` and checks it (see `CheckPicture`).
    std::optional<std::string> Picture(const ContentNode& parent, const std::string& key);
    /// Checks that `path` is relative to the assets folder, stays inside it and names a file
    /// there; reports at `at` otherwise.
    bool CheckPicture(const ContentNode& at, const std::string& path);
    /// Reads an optional sound ID from field `key`: null when absent.
    const SO_ID* Sound(const ContentNode& parent, const std::string& key);
    /// Every sound the content has named so far, by ID.
    const SoundTable& Sounds() const { return _sounds; }

private:
    std::string _assetsDir;
    std::string _contentDir;
    ContentErrors& _errors;
    const std::vector<std::unique_ptr<ContentSection>>& _sections;
    SoundTable& _sounds;
};

}  // namespace Mirewick
