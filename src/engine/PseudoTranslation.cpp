/*
 * Turns English text into a longer, accented and bracketed form, and checks shown text for those
 * brackets. Apply cuts the text at line breaks and passes each piece to Line, which copies
 * placeholders untouched, accents the other letters and pads the end. IsMarked works on the result
 * alone and keeps no record of what Apply produced, so it can judge texts joined from several
 * parts.
 */
#include "engine/PseudoTranslation.h"

#include <algorithm>
#include <cmath>

#include "engine/PoCatalogue.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

/// Accented look-alikes from Latin-1 and Latin Extended-A, which every font the game may use
/// draws; letters without one there stay plain.
const char* Accented(char c) {
    switch (c) {
        case 'a':
            return "á";
        case 'c':
            return "ç";
        case 'd':
            return "ď";
        case 'e':
            return "é";
        case 'g':
            return "ĝ";
        case 'h':
            return "ĥ";
        case 'i':
            return "í";
        case 'j':
            return "ĵ";
        case 'k':
            return "ķ";
        case 'l':
            return "ļ";
        case 'n':
            return "ñ";
        case 'o':
            return "ó";
        case 'r':
            return "ŕ";
        case 's':
            return "š";
        case 't':
            return "ţ";
        case 'u':
            return "ú";
        case 'w':
            return "ŵ";
        case 'y':
            return "ý";
        case 'z':
            return "ž";
        case 'A':
            return "Á";
        case 'C':
            return "Ç";
        case 'D':
            return "Ď";
        case 'E':
            return "É";
        case 'G':
            return "Ĝ";
        case 'H':
            return "Ĥ";
        case 'I':
            return "Í";
        case 'J':
            return "Ĵ";
        case 'K':
            return "Ķ";
        case 'L':
            return "Ļ";
        case 'N':
            return "Ñ";
        case 'O':
            return "Ó";
        case 'R':
            return "Ŕ";
        case 'S':
            return "Š";
        case 'T':
            return "Ţ";
        case 'U':
            return "Ú";
        case 'W':
            return "Ŵ";
        case 'Y':
            return "Ý";
        case 'Z':
            return "Ž";
        // Covers letters such as b or m, digits, punctuation and the bytes of non-ASCII
        // characters; the caller copies them as they are.
        default:
            return nullptr;
    }
}

/// One line (no line break inside), lengthened and bracketed.
std::string Line(std::string_view line) {
    const std::size_t length = Utf8::Length(line);
    // An empty line gets no brackets, so blank lines and empty texts stay empty.
    if (length == 0) {
        return {};
    }
    std::string out = "[";
    const std::vector<PoCatalogue::Span> placeholders = PoCatalogue::PlaceholderSpans(line);
    // Index of the first placeholder not yet copied. The spans come in text order, so one forward
    // pass over the bytes is enough.
    std::size_t next = 0;
    for (std::size_t i = 0; i < line.size();) {
        if (next < placeholders.size() && placeholders[next].pos == i) {
            out += line.substr(i, placeholders[next].size);
            i += placeholders[next].size;
            ++next;
            continue;
        }
        // Works byte by byte: the bytes of a multi-byte character have no accented form and are
        // copied one after another, which keeps the sequence whole.
        const char* accented = Accented(line[i]);
        out += accented ? std::string_view(accented) : line.substr(i, 1);
        ++i;
    }
    // The brackets count towards the extra length, hence the minimum of 2, which also keeps the
    // filler from going negative. "Finish now" has 10 code points, so extra is 4 and two "~"
    // remain; a line of 3 rounds to 1, is raised to 2 and gets brackets only.
    const auto extra = std::max<long>(2, std::lround(double(length) * PseudoTranslation::LENGTHENING));
    long filler = extra - 2;
    if (filler >= 3 && line.find(' ') != std::string_view::npos) {
        // A line that could wrap grows by more words of a usual length; a single word grows
        // longer, as compounds do.
        while (filler > 0) {
            // Each space is paid for out of the filler, so the total length stays exact. A line of
            // 25 code points has extra 10 and filler 8, which becomes a space, five "~", a space
            // and one "~".
            out += ' ';
            const long word = std::min(filler - 1, PseudoTranslation::MAX_FILLER_WORD);
            out.append(std::size_t(word), '~');
            filler -= word + 1;
        }
    } else {
        out.append(std::size_t(filler), '~');
    }
    return out + "]";
}

}  // namespace

std::string PseudoTranslation::Apply(std::string_view english) {
    std::string out;
    std::size_t pos = 0;
    // A break at the very end leaves one last empty piece, which adds nothing, so "a" plus a break
    // becomes "[á]" plus the same break.
    for (;;) {
        const std::size_t end = english.find('\n', pos);
        out += Line(english.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos) {
            return out;
        }
        out += '\n';
        pos = end + 1;
    }
}

bool PseudoTranslation::IsMarked(std::string_view shown) {
    // A depth and not a flag, because a translated text put into the placeholder of another one
    // nests its brackets. A stray "]" cannot push the depth below zero and so spoil the count for
    // a later "[".
    int depth = 0;
    for (char c : shown) {
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  static_cast<unsigned char>(c) >= 0x80)) {
            return false;
        }
    }
    return true;
}

}  // namespace Engine
