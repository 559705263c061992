#pragma once

#include <memory>
#include <string>

#include "core/ContentDatabase.h"

namespace Mirewick {

/// Which content files the game has. The database in core knows how to read, resolve and check
/// sections; this list of the game's own is the app's, because each section belongs to the
/// subsystem whose records it makes.
///
/// Adding a file to the game's content means writing one section class in its subsystem and
/// adding it to `Sections()`.
class GameContent {
public:
    GameContent() = delete;

    /// The game's content sections, in load order (items first: recipes and offers refer to them).
    static ContentDatabase::Sections Sections();

    /// Loads the game's sections; null (with every problem in `errors`) when the content is broken.
    /// Pictures are checked against `assetsDir` unless it is empty.
    static std::unique_ptr<ContentDatabase> Load(const std::string& contentDir, const std::string& assetsDir,
                                                 ContentErrors& errors);
};

}  // namespace Mirewick
