/*
 * Works byte by byte, and `Excerpt` cuts the raw text before escaping, so no escape sequence is
 * split.
 */
#include "core/PrintableText.h"

namespace Mirewick {

std::string PrintableText::Escape(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; the unsigned value keeps the table indexes within 0 to 15, so
        // 0xE9 gives 14 and 9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += HEX[byte >> 4];
            shown += HEX[byte & 0x0F];
        }
    }
    return shown;
}

std::string PrintableText::Excerpt(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return Escape(text);
    }
    return Escape(text.substr(0, maxBytes)) + "...";
}

}  // namespace Mirewick
