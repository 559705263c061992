#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Utf8 {

/// Number of code points (a malformed byte counts as one).
std::size_t Length(std::string_view text);
/// The first `count` code points.
std::string Prefix(std::string_view text, std::size_t count);
/// Removes the last code point; false when the text was empty.
bool PopBack(std::string& text);
/// True when the text is well-formed UTF-8: no stray continuation bytes, truncated or
/// overlong sequences, surrogates or code points above U+10FFFF.
bool IsValid(std::string_view text);
/// Splits into code points, each as its own byte sequence.
std::vector<std::string_view> Split(std::string_view text);

}  // namespace Engine::Utf8
