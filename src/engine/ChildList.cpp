/*
 * Keeps owned children in a vector where each child records its own slot, so taking one out needs
 * no search and only nulls its entry. _gaps counts the null entries that remain. Operations that
 * work by position call CloseGaps first, which shifts the children down and rewrites their slots,
 * after which slot and index are the same number.
 */
#include "engine/ChildList.h"

#include "engine/SceneObject.h"

namespace Engine {

namespace {
// A list closes its gaps when it grows while more than half of it is gaps (and it is not tiny).
constexpr std::size_t MIN_GAPS_TO_CLOSE = 16;
}  // namespace

ChildList::~ChildList() = default;

const ChildList::Entry& ChildList::operator[](std::size_t index) const {
    CloseGaps();
    return _entries[index];
}

// Walks back over trailing gaps without closing them; the list must hold at least one child.
const ChildList::Entry& ChildList::back() const {
    std::size_t i = _entries.size();
    while (i > 0 && !_entries[i - 1]) {
        --i;
    }
    return _entries[i - 1];
}

void ChildList::Add(Entry object) {
    // With 40 entries, 21 gaps trigger a pass and 20 do not.
    if (_gaps >= MIN_GAPS_TO_CLOSE && _gaps * 2 > _entries.size()) {
        CloseGaps();
    }
    object->_slot = _entries.size();
    _entries.push_back(std::move(object));
}

ChildList::Entry ChildList::Take(SceneObject& object) {
    Entry& entry = _entries[object._slot];
    Entry taken = std::move(entry);
    ++_gaps;
    if (object._slot + 1 == _entries.size()) {
        // The last one leaves no gap behind (nor do the gaps before it).
        while (!_entries.empty() && !_entries.back()) {
            _entries.pop_back();
            --_gaps;
        }
    }
    return taken;
}

void ChildList::Move(SceneObject& object, std::size_t index) {
    CloseGaps();
    const std::size_t from = object._slot;
    Entry self = std::move(_entries[from]);
    _entries.erase(_entries.begin() + std::ptrdiff_t(from));
    _entries.insert(_entries.begin() + std::ptrdiff_t(index), std::move(self));
    // Only slots between the two places have shifted: a move from 1 to 3 renumbers 1, 2 and 3.
    const std::size_t lo = std::min(from, index), hi = std::max(from, index);
    for (std::size_t i = lo; i <= hi; ++i) {
        _entries[i]->_slot = i;
    }
}

std::size_t ChildList::IndexOf(const SceneObject& object) const {
    CloseGaps();
    return object._slot;
}

void ChildList::CloseGaps() const {
    if (_gaps == 0) {
        return;
    }
    std::size_t to = 0;
    for (std::size_t from = 0; from < _entries.size(); ++from) {
        if (_entries[from]) {
            if (to != from) {
                _entries[to] = std::move(_entries[from]);
            }
            _entries[to]->_slot = to;
            ++to;
        }
    }
    _entries.resize(to);
    _gaps = 0;
}

void ChildList::Clear() {
    _entries.clear();
    _gaps = 0;
}

}  // namespace Engine
