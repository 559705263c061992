#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Mirewick {

/// What the back key (Escape, Android back) closes: every open panel and prompt is on this
/// stack from the moment it shows until it hides, with the action that closes it, so the key
/// always closes the topmost one first. The bare town has nothing on it; there the key asks
/// whether to leave. A scene service, set by the app; panels join through `BackKeyClosable`.
class BackKeyStack {
public:
    using EntryId = std::uint64_t;

    /// Puts `close` on top; the entry stays until `Remove`.
    EntryId Push(std::function<void()> close);
    void Remove(EntryId id);

    /// Runs the topmost close action; false when nothing is open. The action normally hides
    /// its panel, which takes the entry off; one that leaves its panel open keeps its entry.
    bool CloseTopmost();

    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        EntryId id;
        std::function<void()> close;
    };
    std::vector<Entry> _entries;
    EntryId _next = 1;
};

}  // namespace Mirewick
