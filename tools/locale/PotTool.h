#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "TextExtractor.h"

namespace Mirewick::Locale {

/// `mirewick-pot`: keeps the catalogue template in step with the game's texts.
///
///     mirewick-pot [--root DIR] [--check]   checks content/locale/mirewick.pot and every .po
///     mirewick-pot [--root DIR] --write     writes content/locale/mirewick.pot afresh
///
/// The texts are the literals of `Tr`/`TrFormat`/`TrMark` in DIR/src and the shown fields of
/// DIR/content. The check fails (exit 1) when the template lacks a text, has one nothing shows
/// any more, or differs from what `--write` makes, and when a translation's catalogue cannot be
/// read or has an entry the template lacks; each problem is one line naming the file.
class PotTool {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_PROBLEMS = 1;
    static constexpr int EXIT_USAGE = 2;

    static constexpr const char* TEMPLATE_PATH = "content/locale/mirewick.pot";

    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    /// Every text of the tree at `root`: the sources' in path order, then the content's.
    static std::vector<FoundText> CollectTexts(const std::string& root, std::vector<std::string>& problems);
};

}  // namespace Mirewick::Locale
