#pragma once

#include <string>
#include <vector>

#include "TextExtractor.h"

namespace Mirewick::Locale {

/// The authored texts a player reads (names and descriptions of buildings, decorations, items
/// and shop offers, the dialogue lines of the text tables), which the game passes through `Tr`
/// where it shows them, so their translations belong in the same catalogue as the code's.
class ShownContentTexts {
public:
    /// A field of a content file whose string values are shown: in that file, at any depth.
    struct Field {
        const char* file;
        const char* key;
    };
    /// Each field a view shows. A new shown field is added here, or its texts miss the template.
    static const std::vector<Field>& Fields();

    /// The texts of the content folder `contentDir`; references are named "content/<file>".
    /// A file that cannot be read or parsed is a problem, as is a missing dialogue table.
    static std::vector<FoundText> Collect(const std::string& contentDir, std::vector<std::string>& problems);
};

}  // namespace Mirewick::Locale
