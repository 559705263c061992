/*
 * Reads a gettext PO catalogue, checks it and keeps its entries, its header and a table of plain
 * translations. `Parse` hands the text line by line to a `Reader`, which collects one entry at a
 * time and closes it in `Finish` once the next entry, a comment after its msgstr or the end of the
 * text shows that it is complete. The reading functions return an error text, with an empty
 * optional meaning success, and the first error ends the parse without a catalogue. The static
 * helpers for escapes, quoting and placeholders also serve the reader.
 */
#include "engine/PoCatalogue.h"

#include <algorithm>
#include <cctype>

#include "engine/AppFolders.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

/// Which string of the entry a continuation line ("...") extends.
enum class Field { None, Context, Id, IdPlural, Str, Plural };

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view TrimRight(std::string_view s) {
    // Carriage returns go too, so files with CRLF line ends read the same.
    while (!s.empty() && (IsSpace(s.back()) || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// Reads one quoted string that makes up the rest of `line`; an error text when it is not one.
std::optional<std::string> ReadQuoted(std::string_view line, std::string& out) {
    // Text is appended to `out`, which is how continuation lines join up; after an error `out` may
    // hold part of the string.
    line = TrimLeft(line);
    if (line.empty() || line.front() != '"') {
        return "expected a quoted string";
    }
    std::size_t i = 1;
    for (;;) {
        if (i >= line.size()) {
            return "unterminated string";
        }
        const char c = line[i++];
        if (c == '"') {
            break;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= line.size()) {
            return "unterminated string";
        }
        const char e = line[i++];
        if (const std::optional<char> plain = PoCatalogue::EscapedChar(e)) {
            out += *plain;
            continue;
        }
        switch (e) {
            case 'x': {
                int value = 0;
                int digits = 0;
                // At most two digits belong to the escape: \x41B is the byte 0x41 followed by the
                // letter B.
                while (digits < 2 && i < line.size() && HexValue(line[i]) >= 0) {
                    value = value * 16 + HexValue(line[i++]);
                    ++digits;
                }
                if (digits == 0) {
                    return "\\x without hexadecimal digits";
                }
                out += char(value);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    int value = e - '0';
                    // Up to three octal digits: \101 is 65, the letter A. Three digits can reach
                    // 511, hence the check against one byte.
                    for (int digits = 1; digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7';
                         ++digits) {
                        value = value * 8 + (line[i++] - '0');
                    }
                    if (value > 0xFF) {
                        return "octal escape above \\377";
                    }
                    out += char(value);
                    break;
                }
                return std::string("unknown escape \\") + e;
        }
    }
    if (!TrimRight(line.substr(i)).empty()) {
        return "text after the closing quote";
    }
    return std::nullopt;
}

// Sorted lists compare equal whatever the original order, which lets a translation move its
// placeholders around.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::string Excerpt(std::string_view text) {
    constexpr std::size_t kMax = 40;
    std::string shown = Utf8::Prefix(text, kMax);
    if (shown.size() < text.size()) {
        shown += "...";
    }
    return PoCatalogue::Quote(shown);
}

/// The catalogue being read and the entry in progress.
class Reader {
public:
    std::optional<std::string> Line(std::string_view raw, int lineNo) {
        std::string_view line = TrimRight(TrimLeft(raw));
        // Blank lines change nothing, not even the current field, so they do not end an entry.
        if (line.empty()) {
            return std::nullopt;
        }
        if (line.front() == '#') {
            return Comment(line);
        }
        if (line.front() == '"') {
            return Continuation(line);
        }
        std::size_t end = 0;
        // The keyword also ends at a quote, so msgid"text" without a space is accepted.
        while (end < line.size() && !IsSpace(line[end]) && line[end] != '"') {
            ++end;
        }
        const std::string_view keyword = line.substr(0, end);
        const std::string_view rest = line.substr(end);
        if (keyword == "msgctxt") {
            return Context(rest, lineNo);
        }
        if (keyword == "msgid") {
            return Id(rest, lineNo);
        }
        if (keyword == "msgid_plural") {
            return IdPlural(rest);
        }
        if (keyword == "msgstr") {
            return Str(rest);
        }
        // The closing bracket guarantees at least eight characters, so the size below cannot wrap:
        // msgstr[12] has ten and yields the two of the index.
        if (keyword.substr(0, 7) == "msgstr[" && keyword.back() == ']') {
            return PluralStr(keyword.substr(7, keyword.size() - 8), rest);
        }
        return "expected msgid, msgstr or a comment, got " + Excerpt(line);
    }

    // Checks the entry in progress, stores it and resets the state for the next one. It may be
    // called with nothing in progress; flags and references gathered from comments then stay in
    // `_entry` for the entry to come.
    std::optional<std::string> Finish() {
        if (_field == Field::None) {
            return std::nullopt;
        }
        if (!_hasId) {
            return "msgctxt without a msgid";
        }
        if (!_hasStr) {
            return "the entry " + Excerpt(_entry.id) + " has no msgstr";
        }
        if (_entry.idPlural && _entry.plurals.empty()) {
            return "the plural entry " + Excerpt(_entry.id) + " needs msgstr[0]";
        }
        // The separator byte keeps context and id apart: without it, context "a" with id "bc"
        // would clash with "ab" and "c".
        const std::string key = _entry.context + '\x04' + _entry.id;
        if (std::find(_keys.begin(), _keys.end(), key) != _keys.end()) {
            return "a second entry for " + Excerpt(_entry.id);
        }
        // Escapes can spell out any byte, so validity is checked on the decoded strings.
        for (const std::string* text : Texts()) {
            if (!Utf8::IsValid(*text)) {
                return "the entry " + Excerpt(_entry.id) + " is not valid UTF-8";
            }
        }
        // An empty id without a context marks the header. It is kept out of `_entries` and
        // `_keys`; `_headerSeen` catches a second one.
        if (_entry.id.empty() && _entry.context.empty()) {
            if (auto error = Header()) {
                return error;
            }
        } else {
            // "{0} of {1}" may become "{1}: {0}", but may not lose or repeat one. Fuzzy and
            // untranslated entries are not compared, nor are plural ones, whose `str` stays empty.
            if (!_entry.fuzzy && !_entry.str.empty() &&
                Sorted(PoCatalogue::Placeholders(_entry.str)) !=
                    Sorted(PoCatalogue::Placeholders(_entry.id))) {
                return "the translation of " + Excerpt(_entry.id) + " does not keep its placeholders";
            }
            _keys.push_back(key);
            _entries.push_back(std::move(_entry));
        }
        _entry = {};
        _field = Field::None;
        _hasId = _hasStr = false;
        return std::nullopt;
    }

    std::vector<PoCatalogue::Entry> TakeEntries() { return std::move(_entries); }
    std::string TakeHeader() { return std::move(_header); }

private:
    std::optional<std::string> Comment(std::string_view line) {
        // Comments may stand before the msgid or after the msgstr, not between them.
        if (_hasId && !_hasStr) {
            return "a comment inside the entry " + Excerpt(_entry.id);
        }
        // A comment after a msgstr already belongs to the next entry, so the current one must be
        // stored before the flags below are set.
        if (_hasStr) {
            if (auto error = Finish()) {
                return error;
            }
        }
        if (line.substr(0, 2) == "#~") {
            return std::nullopt;  // an obsolete entry, kept by tools for the translator's memory
        }
        if (line.substr(0, 2) == "#,") {
            std::string_view flags = line.substr(2);
            while (!flags.empty()) {
                // "#, fuzzy, c-format" is split into two flags, of which only fuzzy is kept.
                // Without another comma, `substr` takes the rest and the loop ends.
                const std::size_t comma = flags.find(',');
                const std::string_view flag = TrimRight(TrimLeft(flags.substr(0, comma)));
                if (flag == "fuzzy") {
                    _entry.fuzzy = true;
                }
                flags = comma == std::string_view::npos ? std::string_view() : flags.substr(comma + 1);
            }
        } else if (line.substr(0, 2) == "#:") {
            std::string_view refs = line.substr(2);
            for (;;) {
                refs = TrimLeft(refs);
                if (refs.empty()) {
                    break;
                }
                std::size_t end = 0;
                while (end < refs.size() && !IsSpace(refs[end])) {
                    ++end;
                }
                _entry.references.emplace_back(refs.substr(0, end));
                refs.remove_prefix(end);
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> Continuation(std::string_view line) {
        std::string* target = nullptr;
        switch (_field) {
            case Field::None:
                return "a string outside an entry";
            case Field::Context:
                target = &_entry.context;
                break;
            case Field::Id:
                target = &_entry.id;
                break;
            case Field::IdPlural:
                // The field is set only together with creating the string, so neither the optional
                // here nor the list behind `back()` below can be empty.
                target = &*_entry.idPlural;
                break;
            case Field::Str:
                target = &_entry.str;
                break;
            case Field::Plural:
                target = &_entry.plurals.back();
                break;
        }
        return ReadQuoted(line, *target);
    }

    /// A new entry starts here: the one before, when complete, is done.
    std::optional<std::string> Begin() {
        if (_hasStr) {
            return Finish();
        }
        return std::nullopt;
    }

    std::optional<std::string> Context(std::string_view rest, int lineNo) {
        if (auto error = Begin()) {
            return error;
        }
        // `Begin` has reset the field if the previous entry was complete; anything else means a
        // second msgctxt or one after a msgid that lacks its msgstr.
        if (_field != Field::None) {
            return "msgctxt inside an entry";
        }
        _field = Field::Context;
        _entry.line = lineNo;
        return ReadQuoted(rest, _entry.context);
    }

    std::optional<std::string> Id(std::string_view rest, int lineNo) {
        if (auto error = Begin()) {
            return error;
        }
        if (_hasId) {
            return "the entry " + Excerpt(_entry.id) + " has no msgstr";
        }
        _field = Field::Id;
        _hasId = true;
        // Replaces the line of a msgctxt, so an entry is known by the line of its msgid.
        _entry.line = lineNo;
        return ReadQuoted(rest, _entry.id);
    }

    std::optional<std::string> IdPlural(std::string_view rest) {
        if (!_hasId || _hasStr || _entry.idPlural) {
            return "msgid_plural must follow a msgid";
        }
        _field = Field::IdPlural;
        _entry.idPlural.emplace();
        return ReadQuoted(rest, *_entry.idPlural);
    }

    std::optional<std::string> Str(std::string_view rest) {
        if (!_hasId || _hasStr) {
            return "msgstr without its msgid";
        }
        if (_entry.idPlural) {
            return "the plural entry " + Excerpt(_entry.id) + " needs msgstr[0], not msgstr";
        }
        _field = Field::Str;
        _hasStr = true;
        return ReadQuoted(rest, _entry.str);
    }

    std::optional<std::string> PluralStr(std::string_view index, std::string_view rest) {
        if (!_entry.idPlural) {
            return "msgstr[n] belongs to a plural entry (msgid_plural)";
        }
        // Indexes must count up from 0 without gaps and are compared as text, so "00" is refused
        // too.
        if (index != std::to_string(_entry.plurals.size())) {
            return "msgstr[" + std::string(index) + "] out of order";
        }
        _field = Field::Plural;
        // One msgstr[n] is enough to complete the entry; further ones may follow, since `Begin` is
        // called only for a msgctxt or msgid.
        _hasStr = true;
        _entry.plurals.emplace_back();
        return ReadQuoted(rest, _entry.plurals.back());
    }

    // Points into `_entry`, so the list is good only until the entry changes.
    std::vector<const std::string*> Texts() const {
        std::vector<const std::string*> texts{&_entry.context, &_entry.id, &_entry.str};
        if (_entry.idPlural) {
            texts.push_back(&*_entry.idPlural);
        }
        for (const std::string& p : _entry.plurals) {
            texts.push_back(&p);
        }
        return texts;
    }

    std::optional<std::string> Header() {
        if (_headerSeen) {
            return "a second header entry";
        }
        _headerSeen = true;
        _header = _entry.str;
        std::string lower;
        for (char c : _header) {
            // Lower-casing byte by byte keeps the length, so offsets found in `lower` also fit
            // `_header`. The cast is needed because tolower is undefined for negative values other
            // than EOF.
            lower += char(std::tolower(static_cast<unsigned char>(c)));
        }
        const std::size_t charset = lower.find("charset=");
        if (charset != std::string::npos) {
            // Skips the eight characters of "charset="; a header without it is accepted as it is.
            std::size_t end = charset + 8;
            while (end < lower.size() && lower[end] != '\n' && lower[end] != ';' && !IsSpace(lower[end])) {
                ++end;
            }
            const std::string name = lower.substr(charset + 8, end - charset - 8);
            // The template's placeholder before a translator picks one.
            if (name != "utf-8" && name != "utf8" && name != "charset") {
                return "only UTF-8 catalogues are read, this one is " +
                       _header.substr(charset + 8, end - charset - 8);
            }
        }
        return std::nullopt;
    }

    PoCatalogue::Entry _entry;
    Field _field = Field::None;
    bool _hasId = false;
    bool _hasStr = false;
    bool _headerSeen = false;
    std::vector<PoCatalogue::Entry> _entries;
    std::vector<std::string> _keys;
    std::string _header;
};

}  // namespace

std::optional<PoCatalogue> PoCatalogue::Parse(std::string_view text, std::string& error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    Reader reader;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++lineNo;
        if (auto problem = reader.Line(text.substr(pos, end - pos), lineNo)) {
            // Lines count from 1. A problem that only shows when an entry is closed, such as a
            // duplicate, carries the number of the line that closed it.
            error = "line " + std::to_string(lineNo) + ": " + *problem;
            return std::nullopt;
        }
        // After a final newline `pos` equals the size, so no empty extra line is read.
        pos = end + 1;
    }
    // No later line closes the last entry, so this must run before the entries are taken.
    if (auto problem = reader.Finish()) {
        error = "line " + std::to_string(lineNo) + ": " + *problem;
        return std::nullopt;
    }
    PoCatalogue catalogue;
    catalogue._entries = reader.TakeEntries();
    catalogue._header = reader.TakeHeader();
    for (const Entry& e : catalogue._entries) {
        // `Find` sees only finished translations without context or plural; the others stay in the
        // entries. Ids are unique here, as `Finish` refused repeated keys.
        if (e.context.empty() && !e.idPlural && !e.fuzzy && !e.str.empty()) {
            catalogue._translated.emplace(e.id, e.str);
        }
    }
    return catalogue;
}

std::optional<PoCatalogue> PoCatalogue::ReadFile(const std::string& path, std::string& error) {
    const std::optional<std::string> text = AppFolders::ReadText(path);
    if (!text) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::string problem;
    std::optional<PoCatalogue> catalogue = Parse(*text, problem);
    if (!catalogue) {
        // "line 12: ..." becomes "de.po:12: ..."
        error = path + ":" + (problem.rfind("line ", 0) == 0 ? problem.substr(5) : " " + problem);
    }
    return catalogue;
}

const std::string* PoCatalogue::Find(std::string_view english) const {
    // The pointer leads into this catalogue and must not outlive it. Null does not prove the id
    // absent: its entry may be fuzzy, untranslated, plural or bound to a context.
    const auto it = _translated.find(english);
    return it == _translated.end() ? nullptr : &it->second;
}

std::string PoCatalogue::HeaderField(std::string_view name) const {
    std::size_t pos = 0;
    while (pos < _header.size()) {
        std::size_t end = _header.find('\n', pos);
        if (end == std::string::npos) {
            end = _header.size();
        }
        const std::string_view line = std::string_view(_header).substr(pos, end - pos);
        // The colon must follow the name directly, so "Language" does not match "Language-Team:".
        // Case matters and the first match wins; a missing field and an empty one both give an
        // empty string.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
            return std::string(TrimRight(TrimLeft(line.substr(name.size() + 1))));
        }
        pos = end + 1;
    }
    return {};
}

std::optional<char> PoCatalogue::EscapedChar(char letter) {
    switch (letter) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'v':
            return '\v';
        case '"':
        case '\\':
        case '\'':
        case '?':
            return letter;
        default:
            return std::nullopt;
    }
}

std::string PoCatalogue::Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // Compared as unsigned, because where char is signed the bytes above 0x7F would be
                // negative and UTF-8 text would end up escaped.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    static constexpr char kOctal[] = "01234567";
                    const auto u = static_cast<unsigned char>(c);
                    out += '\\';
                    // Always three digits, so that a digit after it is not read as part of the
                    // escape: byte 27 followed by the digit 5 gives \0335.
                    out += kOctal[(u >> 6) & 7];
                    out += kOctal[(u >> 3) & 7];
                    out += kOctal[u & 7];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::vector<std::string> PoCatalogue::Placeholders(std::string_view text) {
    std::vector<std::string> found;
    for (const Span& span : PlaceholderSpans(text)) {
        found.emplace_back(text.substr(span.pos, span.size));
    }
    return found;
}

std::vector<PoCatalogue::Span> PoCatalogue::PlaceholderSpans(std::string_view text) {
    std::vector<Span> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            std::size_t j = i + 1;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                ++j;
            }
            // {0} and {12} count; {} and {name} do not. When nothing matches, `i` stays put, so in
            // {{0} the second brace still gets its turn.
            if (j > i + 1 && j < text.size() && text[j] == '}') {
                found.push_back({i, j - i + 1});
                i = j;
            }
        } else if (text[i] == '%') {
            if (i + 1 < text.size() && text[i + 1] == '%') {
                // %% is a literal percent sign; skipping both keeps the second from opening a
                // placeholder.
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            // From here the parts are read in printf order: flags, width, precision, length,
            // conversion letter. %-5.2f passes through '-', 5, .2 and f, a span of six. A space is
            // not taken as a flag, so "50% done" holds no placeholder.
            while (j < text.size() && std::string_view("-+#0").find(text[j]) != std::string_view::npos) {
                ++j;
            }
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                ++j;
            }
            if (j < text.size() && text[j] == '.') {
                ++j;
                while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                    ++j;
                }
            }
            while (j < text.size() && std::string_view("hlLqjzt").find(text[j]) != std::string_view::npos) {
                ++j;
            }
            if (j < text.size() &&
                std::string_view("diouxXeEfFgGaAcsp").find(text[j]) != std::string_view::npos) {
                found.push_back({i, j - i + 1});
                i = j;
            }
        }
    }
    return found;
}

}  // namespace Engine
