#pragma once

// Readable names for parameterised cases, so that gtest lists and reports a case by what it
// tests ("Table/ShopLimits.Shows/MaxAmount") rather than by its index and a dump of its bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace CaseNames {

/// Letters and digits of `text`, other runs of characters as one underscore (gtest names allow
/// nothing else), at most `limit` characters.
inline std::string Identifier(std::string_view text, std::size_t limit = 60) {
    std::string out;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += c;
        } else if (!out.empty() && out.back() != '_') {
            out += '_';
        }
        if (out.size() >= limit) {
            break;
        }
    }
    while (!out.empty() && out.back() == '_') {
        out.pop_back();
    }
    return out.empty() ? "case" : out;
}

/// For cases with a unique `name` field.
struct ByName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return Identifier(info.param.name);
    }
};

/// For any case gtest can print: its printed form, then its index (printed forms may repeat).
struct ByPrintedForm {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return Identifier(::testing::PrintToString(info.param)) + "_" + std::to_string(info.index);
    }
};

}  // namespace CaseNames
