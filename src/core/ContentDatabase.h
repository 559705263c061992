#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ContentErrors.h"
#include "core/ContentLoadContext.h"
#include "core/ContentSection.h"

namespace Mirewick {

class SO_PlayerItemDataStorage;
class SO_BuildingStaticDatas;
class SO_DecorationStaticData;
class SO_PondsTilesStaticDatas;
class SO_ExpandMapStaticData;

/// All authored content of the game, read once at start-up from the JSON files of the content
/// folder and read-only afterwards. References between records (items in recipes, sounds) are
/// resolved while loading, so the records point at each other directly.
///
/// Loading is all or nothing: when any file is missing, malformed or inconsistent, `Load`
/// returns null and the error list names every problem with its file and JSON path. The game
/// does not start on such content.
class ContentDatabase {
public:
    using Sections = std::vector<std::unique_ptr<ContentSection>>;

    /// The game's content files, in load order (items first: recipes and offers refer to them).
    static Sections DefaultSections();

    /// Loads the default sections. Pictures are checked against `assetsDir` unless it is empty.
    static std::unique_ptr<ContentDatabase> Load(const std::string& contentDir, const std::string& assetsDir,
                                                 ContentErrors& errors);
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

    const SO_PlayerItemDataStorage& Items() const;
    const SO_BuildingStaticDatas& Buildings() const;
    const SO_DecorationStaticData& Decorations() const;
    const SO_PondsTilesStaticDatas& Ponds() const;
    const SO_ExpandMapStaticData& Expansion() const;
    /// The sound named by an ID in content, or null when no record names it.
    const SO_ID* Sound(const std::string& id) const;

private:
    ContentDatabase() = default;

    Sections _sections;
    ContentLoadContext::SoundTable _sounds;
};

}  // namespace Mirewick
