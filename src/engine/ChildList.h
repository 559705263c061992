#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace Engine {

class SceneObject;

/// The children of an object, or the roots of a scene, in order; the list owns them.
///
/// Taking one object out (moving it elsewhere, destroying it) costs the same among thousands of
/// siblings as among a few: it leaves a gap, and the gaps close later in one pass (when the list
/// grows and is by then mostly gaps, or when an index is asked for). Iteration skips the gaps,
/// so a range-for sees exactly the children in order.
class ChildList {
public:
    using Entry = std::unique_ptr<SceneObject>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        Iterator() = default;
        Iterator(const std::vector<Entry>* entries, std::size_t index) : _entries(entries), _index(index) {
            Skip();
        }
        reference operator*() const { return (*_entries)[_index]; }
        pointer operator->() const { return &(*_entries)[_index]; }
        Iterator& operator++() {
            ++_index;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& o) const { return _index == o._index; }

    private:
        void Skip() {
            while (_index < _entries->size() && !(*_entries)[_index]) {
                ++_index;
            }
        }
        const std::vector<Entry>* _entries = nullptr;
        std::size_t _index = 0;
    };

    ChildList() = default;
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;
    ~ChildList();

    Iterator begin() const { return {&_entries, 0}; }
    Iterator end() const { return {&_entries, _entries.size()}; }
    std::size_t size() const { return _entries.size() - _gaps; }
    bool empty() const { return size() == 0; }
    /// The child at this position among the children (closes the gaps first).
    const Entry& operator[](std::size_t index) const;
    const Entry& front() const { return *begin(); }
    const Entry& back() const;

private:
    friend class SceneObject;
    friend class Scene;

    /// Appends, and tells the object its slot.
    void Add(Entry object);
    /// Takes the object out of its slot, leaving a gap.
    Entry Take(SceneObject& object);
    /// Moves the object to `index` among the children.
    void Move(SceneObject& object, std::size_t index);
    /// Index of the object among the children.
    std::size_t IndexOf(const SceneObject& object) const;
    void CloseGaps() const;
    /// Frees every child.
    void Clear();

    // Closing the gaps is not a change the owner sees: the children and their order stay.
    mutable std::vector<Entry> _entries;
    mutable std::size_t _gaps = 0;
};

}  // namespace Engine
