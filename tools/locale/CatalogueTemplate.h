#pragma once

#include <string>
#include <vector>

#include "TextExtractor.h"

namespace Mirewick::Locale {

/// The catalogue template (`mirewick.pot`): every English text the game shows, once, with the
/// files it comes from, in the order they are first met. Translators start each catalogue from
/// it, and tools merge it into their catalogues when texts change.
///
/// References name files but no lines, so that the template changes only when texts do, not
/// whenever code moves.
class CatalogueTemplate {
public:
    struct Entry {
        std::string text;
        std::vector<std::string> files;
        /// Where it is first met ("src/shop/ShopAssembly.cpp:51"), for messages.
        std::string firstPlace;
    };

    /// One entry per distinct text of `found`.
    static std::vector<Entry> FromTexts(const std::vector<FoundText>& found);

    /// The template's file text.
    static std::string Write(const std::vector<Entry>& entries);

    /// What is wrong with the committed template `templateText` (named `templateName`) for these
    /// entries: texts it lacks, texts nothing shows any more, or else any other difference from
    /// what `Write` makes. Empty when it is up to date.
    static std::vector<std::string> CheckTemplate(const std::vector<Entry>& entries,
                                                  const std::string& templateText,
                                                  const std::string& templateName);

    /// What is wrong with a translation's catalogue (named `name`): not readable, or entries for
    /// texts the template does not have (left over from texts that changed or went away).
    /// `translated` is set to how many of the template's texts it translates.
    static std::vector<std::string> CheckCatalogue(const std::vector<Entry>& entries, const std::string& text,
                                                   const std::string& name, std::size_t& translated);
};

}  // namespace Mirewick::Locale
