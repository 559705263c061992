#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/ContentErrors.h"
#include "core/ContentLoadContext.h"
#include "core/ContentSection.h"

namespace Mirewick {

/// All authored content of the game, read once at start-up from the JSON files of the content
/// folder and read-only afterwards. Which files exist is the caller's list of sections (the
/// game's is `GameContent` in the app). References between records (items in recipes, sounds) are
/// resolved while loading, so the records point at each other directly.
///
/// Loading is all or nothing: when any file is missing, malformed or inconsistent, `Load`
/// returns null and the error list names every problem with its file and JSON path. The game
/// does not start on such content.
class ContentDatabase {
public:
    using Sections = std::vector<std::unique_ptr<ContentSection>>;

    /// Loads `sections` in their order. Pictures are checked against `assetsDir` unless it is empty.
    static std::unique_ptr<ContentDatabase> Load(const std::string& contentDir, const std::string& assetsDir,
                                                 ContentErrors& errors, Sections sections);

    /// The first loaded section of this type, or null.
    template <class T>
    const T* Section() const {
        for (const auto& section : _sections) {
            if (auto* typed = dynamic_cast<const T*>(section.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    /// The first section of this type. A missing one is a mistake in the list of sections, not
    /// in the content: it throws `std::logic_error` naming the type.
    template <class T>
    const T& Require() const {
        if (const T* typed = Section<T>()) {
            return *typed;
        }
        throw std::logic_error(MissingSection(typeid(T)));
    }

    /// The sound named by an ID in content, or null when no record names it.
    const SO_ID* Sound(const std::string& id) const;

private:
    ContentDatabase() = default;
    static std::string MissingSection(const std::type_info& type);

    Sections _sections;
    ContentLoadContext::SoundTable _sounds;
};

}  // namespace Mirewick
