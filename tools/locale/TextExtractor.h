#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Mirewick::Locale {

/// A text for translation found in the game's code or content, and where.
struct FoundText {
    std::string text;
    /// Path relative to the source tree ("src/shop/ShopAssembly.cpp", "content/items.json").
    std::string file;
    int line = 0;
};

/// Finds the literal English texts passed to `Tr`, `TrFormat` and `TrMark` in C++ source. It
/// reads the code as the compiler would, so comments, other strings, character literals, digit
/// separators and raw strings never look like calls, and adjacent literals ("a" "b") join.
/// A call whose argument is not a literal (a content text, a constant marked where it is
/// defined) is not the extractor's business and is skipped.
class TextExtractor {
public:
    /// The texts of one source file's text, in order. A literal argument followed by more than
    /// a comma or the closing parenthesis cannot be read whole: it is reported in `problems`.
    static std::vector<FoundText> Extract(std::string_view source, const std::string& file,
                                          std::vector<std::string>& problems);
};

}  // namespace Mirewick::Locale
