#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace Engine {

/// The components one per-frame step visits, in creation order: those that are enabled, on an
/// active object and do that step's work. Joining and leaving cost O(1); the order is restored
/// once per pass, in O(n) plus the sorting of those that joined since the last pass.
///
/// A pass visits exactly what a walk over every component in creation order would reach: a
/// component that joins during a pass is visited in that pass when it comes after the one being
/// visited, and not when it comes before; one that leaves before its turn is not visited.
class UpdateList {
public:
    /// Which of the component's slots this list uses.
    enum class Step { Update, LateUpdate };

    explicit UpdateList(Step step) : _step(step) {}
    UpdateList(const UpdateList&) = delete;
    UpdateList& operator=(const UpdateList&) = delete;

    void Join(Component& c);
    void Leave(Component& c);
    bool Contains(const Component& c) const { return Slot(c).IsMember(); }
    std::size_t Size() const { return _members; }

    /// Calls `visit(component)` for every member in creation order (see the class comment).
    template <class Visit>
    void Run(Visit&& visit);

private:
    struct Entry {
        std::uint64_t sequence;
        Component* component;  // null once it left
    };
    UpdateListSlot& Slot(Component& c) const {
        return _step == Step::Update ? c._updateSlot : c._lateUpdateSlot;
    }
    const UpdateListSlot& Slot(const Component& c) const {
        return _step == Step::Update ? c._updateSlot : c._lateUpdateSlot;
    }
    /// Puts those that joined into their places and closes the gaps of those that left.
    void Restore();
    Component* PopAhead();

    Step _step;
    std::vector<Entry> _items;        // by creation order
    std::vector<Component*> _joined;  // not yet in `_items`; null once it left
    std::size_t _gaps = 0;
    std::size_t _members = 0;
    // During a pass: where it is, and those that joined behind it (a min-heap by sequence).
    bool _running = false;
    std::uint64_t _cursor = 0;
    std::uint32_t _pass = 0;
    std::vector<Entry> _ahead;
};

template <class Visit>
void UpdateList::Run(Visit&& visit) {
    Restore();
    _running = true;
    _cursor = 0;
    ++_pass;
    // `_items` does not change during the pass: joins go to `_joined` (and, when due in this
    // pass, to `_ahead`), leaves only clear an entry.
    const std::size_t count = _items.size();
    std::size_t i = 0;
    for (;;) {
        while (i < count && _items[i].component == nullptr) {
            ++i;
        }
        Component* next = i < count ? _items[i].component : nullptr;
        if (!_ahead.empty() && (next == nullptr || _ahead.front().sequence < _items[i].sequence)) {
            next = PopAhead();
        } else if (next != nullptr) {
            ++i;
        } else {
            break;
        }
        UpdateListSlot& slot = Slot(*next);
        if (!slot.IsMember() || slot.visit == _pass) {
            continue;
        }
        slot.visit = _pass;
        _cursor = next->_sequence;
        visit(*next);
    }
    _running = false;
    _ahead.clear();
}

}  // namespace Engine
