#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Mirewick {

/// Text from outside the game (a server's answer, a damaged file) made safe for a log line or an
/// error report. Such text may hold control characters that break the line, or bytes that are
/// not valid UTF-8 and would make the whole log unreadable to tools that expect it. Printable
/// ASCII stays as it is; every other byte, from the control characters and DEL to each byte of
/// 0x80 and above, is written as "\xNN", and a backslash as "\\", so an escape cannot be forged.
class PrintableText {
public:
    PrintableText() = delete;

    static std::string Escape(std::string_view text);
    /// The first `maxBytes` bytes of `text`, escaped, followed by "..." when the text was longer.
    static std::string Excerpt(std::string_view text, std::size_t maxBytes);
};

}  // namespace Mirewick
