#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Mirewick {

/// One problem found in the authored content: the file, where in it (a JSON pointer such as
/// "/Buildings/3/DataPerLevels/1/Level"; empty for the file as a whole) and what is wrong.
struct ContentError {
    std::string file;
    std::string path;
    std::string message;

    /// "buildings.json: /Buildings/3/Level: missing field".
    std::string ToString() const;
};

/// Every problem found while loading content. Loading goes on after a problem so that one run
/// reports them all.
class ContentErrors {
public:
    void Add(std::string file, std::string path, std::string message);
    bool Empty() const { return _errors.empty(); }
    std::size_t Count() const { return _errors.size(); }
    const std::vector<ContentError>& All() const { return _errors; }
    /// True when some problem's text contains `fragment`.
    bool Contains(const std::string& fragment) const;
    /// A header line and one line per problem.
    std::string Report() const;

private:
    std::vector<ContentError> _errors;
};

}  // namespace Mirewick
