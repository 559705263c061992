#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Mirewick {

/// A map from string keys to values whose frozen copies cost next to nothing: the save store
/// hands a frozen copy of its maps to the writer thread at every save and goes on changing them
/// while the writer serialises the copy.
///
/// The entries are spread over `SHARDS` small maps, each held by a shared pointer. Freezing copies
/// the pointers only. Changing an entry whose small map a frozen copy still holds first copies that
/// one small map (a sixty-fourth of the entries), so a change during a write costs the main thread
/// a fraction of a full copy, and only once per small map and write; with no write in flight every
/// change is made in place. Writing a value equal to the one held changes nothing and copies
/// nothing, which keeps a full save of an unchanged town free.
///
/// Not thread-safe: one thread (the main thread) owns the map, takes the frozen copies and is the
/// only one that copies or drops the shared pointers; a frozen copy may be read from any thread.
/// The owner must learn that a reader is done with a frozen copy through a synchronising hand-over
/// (the writer's mutex) and drop it itself, so that `use_count` is only ever looked at and changed
/// on the owning thread.
template <class T>
class CopyOnWriteMap {
public:
    using Map = std::unordered_map<std::string, T>;
    static constexpr std::size_t SHARDS = 64;
    static_assert(SHARDS == 64, "ShardOf picks a small map from six bits");

    /// The entries as they were when it was taken; unaffected by later changes.
    class Frozen {
    public:
        Frozen() = default;
        std::size_t Size() const { return _size; }
        /// Calls `visit(map)` for every small map, in a fixed order.
        template <class Visit>
        void ForEachShard(Visit&& visit) const {
            for (const auto& shard : _shards) {
                if (shard) {
                    visit(*shard);
                }
            }
        }

    private:
        friend class CopyOnWriteMap;
        std::array<std::shared_ptr<const Map>, SHARDS> _shards;
        std::size_t _size = 0;
    };

    CopyOnWriteMap() { Clear(); }

    const T* Find(const std::string& key) const {
        const Map& shard = *_shards[ShardOf(key)];
        auto it = shard.find(key);
        return it == shard.end() ? nullptr : &it->second;
    }
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    std::size_t Size() const { return _size; }

    /// Inserts the key or replaces its value. When the key's small map is shared with a frozen
    /// copy, `beforeCopy()` runs first (it may drop copies that are done with) and the small map
    /// is copied only if it is still shared then.
    template <class V, class BeforeCopy>
    void Set(const std::string& key, V&& value, BeforeCopy&& beforeCopy) {
        const std::size_t index = ShardOf(key);
        Map* shard = _shards[index].get();
        auto it = shard->find(key);
        if (it != shard->end() && Same(it->second, value)) {
            return;
        }
        if (Map& writable = Writable(index, beforeCopy); &writable != shard) {
            // A fresh copy: the entry found belongs to the frozen one.
            writable.insert_or_assign(key, std::forward<V>(value));
        } else if (it != shard->end()) {
            it->second = std::forward<V>(value);
        } else {
            shard->emplace(key, std::forward<V>(value));
        }
        Recount(index);
    }

    /// Removes the key; true when it was there.
    template <class BeforeCopy>
    bool Erase(const std::string& key, BeforeCopy&& beforeCopy) {
        const std::size_t index = ShardOf(key);
        if (_shards[index]->count(key) == 0) {
            return false;
        }
        Writable(index, beforeCopy).erase(key);
        Recount(index);
        return true;
    }

    /// Fresh empty small maps; frozen copies keep what they hold.
    void Clear() {
        for (auto& shard : _shards) {
            shard = std::make_shared<Map>();
        }
        _sizes.fill(0);
        _size = 0;
    }

    /// Replaces every entry with those of `map`.
    void Assign(Map map) {
        std::array<Map, SHARDS> parts;
        for (auto& part : parts) {
            part.reserve(map.size() / SHARDS + 1);
        }
        while (!map.empty()) {
            auto node = map.extract(map.begin());
            parts[ShardOf(node.key())].insert(std::move(node));
        }
        for (std::size_t i = 0; i < SHARDS; ++i) {
            _shards[i] = std::make_shared<Map>(std::move(parts[i]));
            _sizes[i] = _shards[i]->size();
        }
        _size = 0;
        for (std::size_t s : _sizes) {
            _size += s;
        }
    }

    Frozen Freeze() const {
        Frozen frozen;
        for (std::size_t i = 0; i < SHARDS; ++i) {
            frozen._shards[i] = _shards[i];
        }
        frozen._size = _size;
        return frozen;
    }

    /// All entries in one ordinary map (for tools and tests).
    Map ToMap() const {
        Map map;
        map.reserve(_size);
        for (const auto& shard : _shards) {
            map.insert(shard->begin(), shard->end());
        }
        return map;
    }

private:
    /// Spreads keys over the small maps from their first and last eight bytes and their length:
    /// cheaper than a full hash, and the keys of one family differ in their ends (an index, an ID).
    static std::size_t ShardOf(const std::string& key) {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        const std::size_t n = key.size();
        if (n >= 8) {
            std::memcpy(&head, key.data(), 8);
            std::memcpy(&tail, key.data() + n - 8, 8);
        } else if (n > 0) {
            std::memcpy(&head, key.data(), n);
        }
        std::uint64_t h = (head * 0x9E3779B97F4A7C15ULL) ^ std::rotl(tail, 29) ^ n;
        h *= 0xBF58476D1CE4E5B9ULL;
        return static_cast<std::size_t>(h >> 58);  // the top six bits: 0..63
    }

    static bool Same(const T& held, const T& value) {
        if constexpr (std::is_same_v<T, float>) {
            // Bit for bit: -0 and +0 are different values to keep.
            return std::bit_cast<std::uint32_t>(held) == std::bit_cast<std::uint32_t>(value);
        } else {
            return held == value;
        }
    }

    template <class BeforeCopy>
    Map& Writable(std::size_t index, BeforeCopy& beforeCopy) {
        if (_shards[index].use_count() > 1) {
            beforeCopy();
            if (_shards[index].use_count() > 1) {
                _shards[index] = std::make_shared<Map>(*_shards[index]);
            }
        }
        return *_shards[index];
    }

    void Recount(std::size_t index) {
        _size = _size - _sizes[index] + _shards[index]->size();
        _sizes[index] = _shards[index]->size();
    }

    std::array<std::shared_ptr<Map>, SHARDS> _shards;
    std::array<std::size_t, SHARDS> _sizes{};
    std::size_t _size = 0;
};

}  // namespace Mirewick
