/*
 * Keeps a list of components sorted by creation sequence while they join and leave, even in the
 * middle of a pass. Joining only queues a component and leaving only clears its entry, with the
 * slot in the component recording where it sits. Restore, run at the start of a pass, folds the
 * queue in and rewrites those slot indexes.
 */
#include "engine/UpdateList.h"

#include <algorithm>

namespace Engine {

namespace {
// Min-heap by sequence.
bool Later(const auto& a, const auto& b) {
    // The standard heap functions keep the greatest element in front, so this reversed comparison
    // brings the lowest sequence there.
    return a.sequence > b.sequence;
}
}  // namespace

void UpdateList::Join(Component& c) {
    UpdateListSlot& slot = Slot(c);
    if (slot.IsMember()) {
        return;
    }
    slot.joined = std::int32_t(_joined.size());
    _joined.push_back(&c);
    ++_members;
    // With the cursor at 5, a joiner with sequence 8 is also due in this pass, while one with
    // sequence 3 waits for the next.
    if (_running && c._sequence > _cursor) {
        _ahead.push_back({c._sequence, &c});
        std::push_heap(_ahead.begin(), _ahead.end(),
                       [](const Entry& a, const Entry& b) { return Later(a, b); });
    }
}

void UpdateList::Leave(Component& c) {
    UpdateListSlot& slot = Slot(c);
    if (slot.item >= 0) {
        // Erasing would shift the entries behind it, breaking the indexes in their slots and the
        // position of a running pass.
        _items[std::size_t(slot.item)].component = nullptr;
        ++_gaps;
        --_members;
    } else if (slot.joined >= 0) {
        _joined[std::size_t(slot.joined)] = nullptr;
        --_members;
    }
    slot.item = -1;
    slot.joined = -1;
}

Component* UpdateList::PopAhead() {
    std::pop_heap(_ahead.begin(), _ahead.end(), [](const Entry& a, const Entry& b) { return Later(a, b); });
    Component* c = _ahead.back().component;
    _ahead.pop_back();
    return c;
}

void UpdateList::Restore() {
    // Gaps are only skipped by a pass; closing them pays once a quarter of the list is gaps.
    const bool closeGaps = _gaps * 4 > _items.size();
    // With 8 entries, 2 gaps are left alone (8 > 8 fails) and 3 are closed (12 > 8).
    if (_joined.empty() && !closeGaps) {
        return;
    }
    std::vector<Entry> joined;
    joined.reserve(_joined.size());
    for (Component* c : _joined) {
        if (c != nullptr) {
            joined.push_back({c->_sequence, c});
        }
    }
    _joined.clear();
    std::sort(joined.begin(), joined.end(),
              [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });

    auto place = [this](std::vector<Entry>& into, const Entry& e) {
        UpdateListSlot& slot = Slot(*e.component);
        slot.item = std::int32_t(into.size());
        slot.joined = -1;
        into.push_back(e);
    };
    // Components made since the last pass come after everything listed: they only append.
    if (!closeGaps &&
        (_items.empty() || joined.empty() || joined.front().sequence > _items.back().sequence)) {
        for (const Entry& e : joined) {
            place(_items, e);
        }
        return;
    }
    // Entries 2, 5 (cleared) and 9 with a joiner 4 merge into 2, 4, 9.
    std::vector<Entry> merged;
    merged.reserve(_items.size() - _gaps + joined.size());
    std::size_t j = 0;
    for (const Entry& e : _items) {
        if (e.component == nullptr) {
            continue;
        }
        while (j < joined.size() && joined[j].sequence < e.sequence) {
            place(merged, joined[j++]);
        }
        place(merged, e);
    }
    while (j < joined.size()) {
        place(merged, joined[j++]);
    }
    _items.swap(merged);
    _gaps = 0;
}

}  // namespace Engine
