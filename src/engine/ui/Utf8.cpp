/*
 * Cuts UTF-8 text into code points for counting, trimming and splitting, and separately checks
 * whether it is well formed. Length, Prefix, PopBack and Split step with SequenceLength, so they
 * agree on where a character starts even in malformed text, where a byte that fits no sequence
 * counts as one character. IsValid decodes by itself and is stricter.
 */
#include "engine/ui/Utf8.h"

namespace Engine::Utf8 {

namespace {
/// Bytes of the code point starting at `i` (at least 1, never past the end).
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if ((lead & 0xE0) == 0xC0) {
        n = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
    }
    if (i + n > text.size()) {
        return 1;
    }
    // A broken sequence yields just its lead byte, so the scan goes on at the next byte: E2 82 41
    // is read as three one-byte characters.
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}
}  // namespace

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += SequenceLength(text, i)) {
        ++count;
    }
    return count;
}

std::string Prefix(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        i += SequenceLength(text, i);
    }
    return std::string(text.substr(0, i));
}

bool PopBack(std::string& text) {
    if (text.empty()) {
        return false;
    }
    // Scans forward so that the last cut matches the other functions. For 61 C3 A9, last ends at 1
    // and both bytes of the final character go.
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += SequenceLength(text, i)) {
        last = i;
    }
    text.erase(last);
    return true;
}

bool IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            n = 2, cp = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            n = 3, cp = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            n = 4, cp = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + n > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // The least value rejects encodings longer than needed: C0 80 decodes to 0, which is below
        // 0x80. Surrogates and values above 0x10FFFF are refused too.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += n;
    }
    return true;
}

// The pieces point into the given text, so its storage must outlive them. None is empty, which
// lets a caller read the first byte without a check.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceLength(text, i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace Engine::Utf8
