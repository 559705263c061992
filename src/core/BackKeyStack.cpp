#include "core/BackKeyStack.h"

#include <algorithm>

namespace Mirewick {

BackKeyStack::EntryId BackKeyStack::Push(std::function<void()> close) {
    const EntryId id = _next++;
    _entries.push_back({id, std::move(close)});
    return id;
}

void BackKeyStack::Remove(EntryId id) {
    _entries.erase(
        std::remove_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; }),
        _entries.end());
}

bool BackKeyStack::CloseTopmost() {
    if (_entries.empty()) {
        return false;
    }
    // A copy: the action usually removes its own entry while it runs.
    const std::function<void()> close = _entries.back().close;
    if (close) {
        close();
    }
    return true;
}

}  // namespace Mirewick
