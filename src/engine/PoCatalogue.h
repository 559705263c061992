#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

/// A GNU gettext catalogue read from its text form (a `.po` file, or the `.pot` template), the
/// format every translation tool of the free desktop reads and writes. Reading the text form
/// directly spares the game a compile step for its catalogues: they ship as translators edit them.
///
/// What is read: entries of `msgid` and `msgstr` with their continuation strings, `msgctxt`,
/// `msgid_plural` with `msgstr[n]`, and the comments (`#:` references and `#,` flags are kept;
/// other comments, obsolete `#~` entries included, are skipped). Strings are UTF-8 with the C
/// escapes. A translation that drops, adds or changes a placeholder of its English text ({0},
/// %d) would garble the game's formatted texts, so the whole file is refused for it, as msgfmt
/// refuses such a file. Any other mistake refuses the file as well, with the line it is on:
/// the game then plays in English rather than with half of a damaged catalogue.
class PoCatalogue {
public:
    struct Entry {
        std::string context;
        std::string id;
        /// Set for plural entries, whose translations are `plurals`.
        std::optional<std::string> idPlural;
        std::string str;
        std::vector<std::string> plurals;
        std::vector<std::string> references;
        bool fuzzy = false;
        /// Line of the entry's `msgid` in the file.
        int line = 0;
    };

    /// Reads a catalogue; none, with `error` set to "line N: what is wrong", when the text is not
    /// a well-formed catalogue.
    static std::optional<PoCatalogue> Parse(std::string_view text, std::string& error);
    /// The same for a file; `error` then starts with the path ("de.po:12: ...").
    static std::optional<PoCatalogue> ReadFile(const std::string& path, std::string& error);

    /// The translation of a text without context: none when the catalogue lacks it, leaves it
    /// empty (untranslated) or marks it fuzzy (a guess the translator has not checked), as gettext
    /// itself would show the English text then.
    const std::string* Find(std::string_view english) const;

    /// Every entry but the header, in file order.
    const std::vector<Entry>& Entries() const { return _entries; }
    /// A field of the header entry ("Language", "Content-Type"...); empty when missing.
    std::string HeaderField(std::string_view name) const;
    /// How many texts `Find` translates.
    std::size_t TranslatedCount() const { return _translated.size(); }

    /// The character a one-letter C escape stands for (`n` for a line break, `"` for a quote...),
    /// as catalogues and C++ literals both write them; none for other letters.
    static std::optional<char> EscapedChar(char letter);
    /// `text` as a quoted catalogue string: escapes for quotes, backslashes and control
    /// characters, the way `Parse` reads them back.
    static std::string Quote(std::string_view text);
    /// The placeholders of a text, in order: "{0}", "{12}" and printf conversions such as
    /// "%d", "%s", "%.1f" ("%%" is a percent sign, not a placeholder, and so is a "%" before a
    /// space, as in "50 % more").
    static std::vector<std::string> Placeholders(std::string_view text);
    /// Where each placeholder is: its first byte and its length.
    struct Span {
        std::size_t pos = 0;
        std::size_t size = 0;
    };
    static std::vector<Span> PlaceholderSpans(std::string_view text);

private:
    std::vector<Entry> _entries;
    std::string _header;
    /// Looked up by the English text as it is passed, without copying it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> _translated;
};

}  // namespace Engine
