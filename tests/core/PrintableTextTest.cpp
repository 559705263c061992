#include "core/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

using Mirewick::PrintableText;

TEST(PrintableText, EscapesEveryByteALogLineCannotShow) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"2024-05-01 12:00:00", "2024-05-01 12:00:00"},
        {"", ""},
        {"caf\xC3\xA9", "caf\\xC3\\xA9"},  // even valid UTF-8: an outside answer has no business with it
        {"\xFF\xFE", "\\xFF\\xFE"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\r\nnext\t\x1B[31m", "line\\x0D\\x0Anext\\x09\\x1B[31m"},
        {"\x7F", "\\x7F"},
        {"C:\\x41", "C:\\\\x41"},  // a backslash in the text cannot pass for an escape
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintableText::Escape(c.text), c.shown);
    }
}

TEST(PrintableText, ExcerptCutsBeforeEscaping) {
    EXPECT_EQ(PrintableText::Excerpt("short", 64), "short");
    EXPECT_EQ(PrintableText::Excerpt("abcdef", 3), "abc...");
    EXPECT_EQ(PrintableText::Excerpt("\xFF\xFF\xFF\xFF", 2), "\\xFF\\xFF...");
    EXPECT_EQ(PrintableText::Excerpt("abc", 3), "abc");
}
