#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ContentErrors.h"

namespace Mirewick {

/// Reads the JSON text of one content file into a document, reporting every way the text can be
/// wrong as a content problem at the JSON pointer where it was found, never as an exception:
///
/// - a syntax error, or text that is not UTF-8 (with the line and column of the parser's
///   message);
/// - a number too large for a double, such as `1e400`;
/// - nesting deeper than `MAX_DEPTH` levels (nothing authored comes close);
/// - a key given twice in one object. A JSON reader keeps only one of the two values, so the
///   other would be dropped without a word.
///
/// The first three stop the file (no document); duplicate keys are reported and the document is
/// still handed back, so that the file's other problems are listed in the same run.
class ContentJsonParser {
public:
    static constexpr std::size_t MAX_DEPTH = 64;

    ContentJsonParser() = delete;

    static std::optional<nlohmann::json> Parse(const std::string& text, const std::string& file,
                                               ContentErrors& errors);
};

}  // namespace Mirewick
