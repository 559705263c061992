/*
 * Collects content problems in the order they are added and renders them as text. `Contains` and
 * `Report` both build on `ToString`.
 */
#include "core/ContentErrors.h"

namespace Mirewick {

std::string ContentError::ToString() const {
    if (path.empty()) {
        return file + ": " + message;
    }
    return file + ": " + path + ": " + message;
}

void ContentErrors::Add(std::string file, std::string path, std::string message) {
    _errors.push_back({std::move(file), std::move(path), std::move(message)});
}

// Searches the joined text, so a fragment may span parts, such as "items.json: /Items"; an empty
// fragment matches as soon as there is one problem.
bool ContentErrors::Contains(const std::string& fragment) const {
    for (const ContentError& error : _errors) {
        if (error.ToString().find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string ContentErrors::Report() const {
    std::string report = "Content has " + std::to_string(_errors.size()) +
                         (_errors.size() == 1 ? " problem:\n" : " problems:\n");
    for (const ContentError& error : _errors) {
        report += "  " + error.ToString() + "\n";
    }
    return report;
}

}  // namespace Mirewick
