#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

using ListenerId = std::uint64_t;

/// Leaves a channel when destroyed, so a component that joined on creation never gets called
/// after it is gone. Move-only; `Leave()` leaves early.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> leave) : _leave(std::move(leave)) {}
    Subscription(Subscription&& other) noexcept : _leave(std::exchange(other._leave, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Leave();
            _leave = std::exchange(other._leave, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Leave(); }

    void Leave() {
        if (_leave) {
            auto leave = std::exchange(_leave, nullptr);
            leave();
        }
    }
    bool Active() const { return bool(_leave); }

private:
    std::function<void()> _leave;
};

/// An ordered list of listeners raised synchronously.
///
/// Delivery follows the order of joining. During a raise, a listener that leaves (itself or
/// another one) is not called again in that raise and does not disturb the others; a listener
/// that joins during a raise is first called by the next raise.
///
/// An event list starts "not created": it ignores joins and raises until `Create()` runs, and a
/// second `Create()` drops every listener. Subscriptions taken before that leave harmlessly.
template <class... Args>
class EventList {
public:
    using Listener = std::function<void(Args...)>;

    EventList() = default;

    /// Creates the list afresh; any earlier listeners are dropped.
    void Create() { _core = std::make_shared<Core>(); }
    bool Exists() const { return _core || _alwaysExists; }

    /// Joins the list; returns an ID for `RemoveListener`, or 0 when the list does not exist.
    ListenerId AddListener(Listener listener) {
        if (!_core) {
            if (!_alwaysExists) {
                return 0;
            }
            Create();
        }
        ListenerId id = ++_core->nextId;
        _core->entries.push_back({id, std::make_shared<Listener>(std::move(listener)), false});
        return id;
    }

    void RemoveListener(ListenerId id) {
        if (_core) {
            _core->Remove(id);
        }
    }

    /// Joins and returns a subscription that leaves this very list (not a later re-creation).
    [[nodiscard]] Subscription Subscribe(Listener listener) {
        ListenerId id = AddListener(std::move(listener));
        if (id == 0) {
            return {};
        }
        std::weak_ptr<Core> weak = _core;
        return Subscription([weak, id] {
            if (auto core = weak.lock()) {
                core->Remove(id);
            }
        });
    }

    /// Raises the event: every listener runs before this returns.
    void Invoke(Args... args) const {
        if (!_core) {
            return;
        }
        std::shared_ptr<Core> core = _core;  // a listener may re-create the list mid-raise
        ++core->raiseDepth;
        const std::size_t count = core->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (core->entries[i].removed) {
                continue;
            }
            std::shared_ptr<Listener> fn = core->entries[i].fn;  // survives growth of the list
            (*fn)(args...);
        }
        if (--core->raiseDepth == 0) {
            core->Compact();
        }
    }

    bool HasListeners() const {
        if (!_core) {
            return false;
        }
        for (const auto& e : _core->entries) {
            if (!e.removed) {
                return true;
            }
        }
        return false;
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        if (_core) {
            for (const auto& e : _core->entries) {
                n += e.removed ? 0 : 1;
            }
        }
        return n;
    }

protected:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;
        bool removed;
    };
    struct Core {
        std::vector<Entry> entries;
        ListenerId nextId = 0;
        int raiseDepth = 0;

        void Remove(ListenerId id) {
            for (auto& e : entries) {
                if (e.id == id && !e.removed) {
                    e.removed = true;
                    break;
                }
            }
            if (raiseDepth == 0) {
                Compact();
            }
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
        }
    };
    std::shared_ptr<Core> _core;
    // A list that exists from the start makes its storage only when someone first joins: most
    // of the callback fields of components never get a listener.
    bool _alwaysExists = false;
};

/// A multicast callback field: exists from the start and is never re-created. Parties join on
/// creation and leave when destroyed (best through `Subscribe`).
template <class... Args>
class CallbackList : public EventList<Args...> {
public:
    CallbackList() { this->_alwaysExists = true; }
    ListenerId operator+=(typename EventList<Args...>::Listener listener) {
        return this->AddListener(std::move(listener));
    }
    void operator-=(ListenerId id) { this->RemoveListener(id); }
};

/// A callback or query that one owner installs (replacing any previous one) and others call.
template <class Signature>
using SingleHandler = std::function<Signature>;

}  // namespace Engine
