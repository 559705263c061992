/*
 * Turns C++ source text into a list of the literal texts passed to Tr, TrFormat and TrMark, each
 * with its file and line. Extract drives a Scanner through the source token by token and steps
 * over spaces, comments and literals before it tests for a name. When a lookup's name is followed
 * by an opening parenthesis, it reads the literal there and joins the ones next to it. An argument
 * that starts with something else goes to HasUnmarkedLiteral, which looks ahead on a copy of the
 * Scanner. Complaints are added to the caller's list and the scan carries on.
 */
#include "TextExtractor.h"

#include <cctype>
#include <optional>
#include <vector>

#include "engine/PoCatalogue.h"

namespace Mirewick::Locale {

namespace {

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Adds one code point as one to four UTF-8 bytes: the lead byte tells the length and each later
// byte carries six bits. For 0xE9, the shift by 6 leaves 3 and the low six bits are 0x29, giving
// C3 A9; 0x20AC takes three bytes, E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

/// Walks a source text token by token, keeping the line number.
class Scanner {
public:
    explicit Scanner(std::string_view source) : _s(source) {}

    bool AtEnd() const { return _i >= _s.size(); }
    int Line() const { return _line; }
    // Past the end this gives '\0', which is neither a space, a quote nor an identifier character,
    // so loops that test for those stop there without a bounds check of their own.
    char Peek(std::size_t ahead = 0) const { return _i + ahead < _s.size() ? _s[_i + ahead] : '\0'; }

    // Every move goes through here, because this is where newlines are counted; changing _i
    // elsewhere would put wrong line numbers in the results. It stops at the end of the text, so
    // _i never exceeds the size and the substr calls that start at _i cannot throw.
    void Advance(std::size_t n = 1) {
        for (std::size_t k = 0; k < n && _i < _s.size(); ++k) {
            if (_s[_i++] == '\n') {
                ++_line;
            }
        }
    }

    /// Skips spaces and comments; true when it skipped anything.
    bool SkipSpaceAndComments() {
        const std::size_t start = _i;
        for (;;) {
            if (std::isspace(static_cast<unsigned char>(Peek()))) {
                Advance();
            } else if (Peek() == '/' && Peek(1) == '/') {
                while (!AtEnd() && Peek() != '\n') {
                    Advance();
                }
            } else if (Peek() == '/' && Peek(1) == '*') {
                // Both opening characters are passed before the search for the end, so the star of
                // the opening cannot also close the comment.
                Advance(2);
                while (!AtEnd() && !(Peek() == '*' && Peek(1) == '/')) {
                    Advance();
                }
                Advance(2);
            } else {
                return _i != start;
            }
        }
    }

    /// An identifier at the current position (which must start one).
    std::string_view Identifier() {
        // Digits count as identifier characters, so a number such as 0x1F comes back as one piece.
        // The view points into the source text and stays valid when the scanner moves on.
        const std::size_t start = _i;
        while (IsIdentifierChar(Peek())) {
            Advance();
        }
        return _s.substr(start, _i - start);
    }

    /// When a string literal (with any encoding prefix, raw or not) starts here, reads it and
    /// returns its text.
    std::optional<std::string> StringLiteral() {
        std::size_t prefix = 0;
        for (std::string_view p : {"u8R", "uR", "UR", "LR", "R", "u8", "u", "U", "L", ""}) {
            // A prefix fits only when the quote follows it directly, so at most one entry matches:
            // for u8R"(x)" the entry u8 fails because an R comes next, not a quote.
            if (_s.substr(_i, p.size()) == p && Peek(p.size()) == '"') {
                prefix = p.size();
                const bool raw = !p.empty() && p.back() == 'R';
                Advance(prefix + 1);
                return raw ? RawBody() : Body('"');
            }
        }
        return std::nullopt;
    }

    /// Skips a character literal whose opening quote is here.
    void CharLiteral() {
        Advance();
        Body('\'');
    }

private:
    std::string Body(char close) {
        std::string out;
        // A newline ends the literal too, so a stray apostrophe, as in the words of an #error
        // line, swallows no more than the rest of its line.
        while (!AtEnd() && Peek() != close && Peek() != '\n') {
            if (Peek() != '\\') {
                out += Peek();
                Advance();
                continue;
            }
            Advance();
            const char e = Peek();
            Advance();
            if (const std::optional<char> plain = Engine::PoCatalogue::EscapedChar(e)) {
                out += *plain;
                continue;
            }
            switch (e) {
                case 'x': {
                    int value = 0;
                    while (std::isxdigit(static_cast<unsigned char>(Peek()))) {
                        const char h = char(std::tolower(static_cast<unsigned char>(Peek())));
                        // Digits are taken for as long as they are hexadecimal, as C++ does: \x41
                        // gives 4 * 16 + 1 = 65, the letter A.
                        value = value * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
                        Advance();
                    }
                    out += char(value);
                    break;
                }
                case 'u':
                case 'U': {
                    char32_t cp = 0;
                    for (int k = 0;
                         k < (e == 'u' ? 4 : 8) && std::isxdigit(static_cast<unsigned char>(Peek())); ++k) {
                        const char h = char(std::tolower(static_cast<unsigned char>(Peek())));
                        cp = cp * 16 + char32_t(h <= '9' ? h - '0' : h - 'a' + 10);
                        Advance();
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        int value = e - '0';
                        // An octal escape has three digits at most, counting the one in e: \101
                        // gives 1 * 64 + 0 * 8 + 1 = 65, and a 2 after it is ordinary text.
                        for (int k = 1; k < 3 && Peek() >= '0' && Peek() <= '7'; ++k) {
                            value = value * 8 + (Peek() - '0');
                            Advance();
                        }
                        out += char(value);
                    } else {
                        out += e;  // \" \' \\ \?
                    }
            }
        }
        Advance();  // the closing quote
        return out;
    }

    std::string RawBody() {
        // The delimiter is what stands between the quote and the parenthesis: in R"ab(text)ab" it
        // is ab, so the text ends at )ab" and a lone )" inside it does not count. Backslashes stay
        // as they are. Without an opening parenthesis or an end, the rest of the source is
        // consumed.
        const std::size_t open = _s.find('(', _i);
        if (open == std::string_view::npos) {
            Advance(_s.size());
            return {};
        }
        const std::string close = ")" + std::string(_s.substr(_i, open - _i)) + "\"";
        Advance(open + 1 - _i);
        const std::size_t end = _s.find(close, _i);
        const std::size_t stop = end == std::string_view::npos ? _s.size() : end;
        std::string out(_s.substr(_i, stop - _i));
        Advance(stop - _i + close.size());
        return out;
    }

    std::string_view _s;
    std::size_t _i = 0;
    int _line = 1;
};

// Names are compared whole, so MyTr or Translate does not count. A further lookup function has to
// be added here, or Extract passes over its calls without a message.
bool IsLookup(std::string_view name) {
    return name == "Tr" || name == "TrFormat" || name == "TrMark";
}

/// Whether the first argument starting here holds a string literal that is not itself the
/// argument of a lookup. Reads a copy of the scanner, so the caller's position stays.
bool HasUnmarkedLiteral(Scanner scan) {
    std::vector<bool> lookupCall;  // per open bracket: opened right after a lookup's name
    std::string_view lastName;
    for (;;) {
        if (scan.AtEnd()) {
            return false;
        }
        // lastName is kept across spaces and comments, so TrMark ("a") is still seen as a lookup
        // call.
        if (scan.SkipSpaceAndComments()) {
            continue;
        }
        if (scan.StringLiteral()) {
            // Only the innermost bracket counts. In Tr(big ? TrMark("a") : "b") the first literal
            // sits directly in a lookup's bracket and passes, while the second has no open bracket
            // around it and is reported.
            if (lookupCall.empty() || !lookupCall.back()) {
                return true;
            }
            lastName = {};
            continue;
        }
        const char c = scan.Peek();
        if (IsIdentifierChar(c)) {
            lastName = scan.Identifier();
            continue;
        }
        if (c == '\'') {
            scan.CharLiteral();
        } else if (c == '(' || c == '[' || c == '{') {
            lookupCall.push_back(c == '(' && IsLookup(lastName));
            scan.Advance();
        } else if (c == ')' || c == ']' || c == '}') {
            // With no bracket open, a closing one belongs to the call being examined, so its
            // argument ends here.
            if (lookupCall.empty()) {
                return false;
            }
            lookupCall.pop_back();
            scan.Advance();
        } else if (c == ',' && lookupCall.empty()) {
            // A comma outside nested brackets ends the first argument; literals in later
            // arguments, such as the values for TrFormat, are not looked at.
            return false;
        } else {
            scan.Advance();
        }
        lastName = {};
    }
}

}  // namespace

std::vector<FoundText> TextExtractor::Extract(std::string_view source, const std::string& file,
                                              std::vector<std::string>& problems) {
    std::vector<FoundText> found;
    Scanner scan(source);
    char previous = '\0';  // the last character of the previous token
    bool previousNumber = false;
    while (!scan.AtEnd()) {
        if (scan.SkipSpaceAndComments()) {
            previousNumber = false;
            continue;
        }
        // Strings are tried before names, since the R of a raw string would otherwise be read as
        // an identifier and its body as an ordinary string.
        if (auto literal = scan.StringLiteral()) {
            previous = '"';
            previousNumber = false;
            continue;
        }
        const char c = scan.Peek();
        if (c == '\'') {
            // A digit separator (1'000) sits inside a number; a character literal does not.
            if (previousNumber && IsIdentifierChar(scan.Peek(1))) {
                scan.Advance();
            } else {
                scan.CharLiteral();
                previous = '\'';
                previousNumber = false;
            }
            continue;
        }
        if (!IsIdentifierChar(c)) {
            previous = c;
            previousNumber = false;
            scan.Advance();
            continue;
        }
        const bool member = previous == '.' || previous == '>';
        const std::string_view name = scan.Identifier();
        previous = name.back();
        // The digits after a separator (the 000 of 1'000) continue the number, as hex digits may.
        previousNumber =
            std::isdigit(static_cast<unsigned char>(name.front())) || (previousNumber && scan.Peek() == '\'');
        if (!IsLookup(name) || member) {
            continue;
        }
        scan.SkipSpaceAndComments();
        if (scan.Peek() != '(') {
            continue;  // a declaration's name, a using-declaration
        }
        scan.Advance();
        scan.SkipSpaceAndComments();
        // Taken after the spaces, so a call broken over two lines is reported at the line where
        // its argument starts.
        const int line = scan.Line();
        std::optional<std::string> text = scan.StringLiteral();
        if (!text) {
            // A text known only when the game runs; but an English literal inside it (a choice
            // between two texts) would be missed, unless it is marked where it stands.
            if (HasUnmarkedLiteral(scan)) {
                problems.push_back(
                    file + ":" + std::to_string(line) + ": " + std::string(name) +
                    "() of an expression with a bare English literal: mark it with TrMark(...)");
            }
            // The scanner still stands at the start of the argument, so the main loop goes on
            // inside it and collects the TrMark literals found there as texts of their own.
            continue;
        }
        for (;;) {
            scan.SkipSpaceAndComments();
            std::optional<std::string> more = scan.StringLiteral();
            if (!more) {
                break;
            }
            *text += *more;
        }
        // A comma is fine because more arguments may follow the text. Anything else, such as the
        // plus in Tr("a" + name), means the literal is just a piece of what is looked up, so it is
        // reported and not collected.
        if (scan.Peek() != ')' && scan.Peek() != ',') {
            problems.push_back(file + ":" + std::to_string(line) + ": " + std::string(name) +
                               "() of a literal and more: pass one English text, whole");
            continue;
        }
        if (!text->empty()) {
            found.push_back({std::move(*text), file, line});
        }
    }
    return found;
}

}  // namespace Mirewick::Locale
