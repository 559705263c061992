#pragma once

#include <memory>

namespace Engine {

/// Observes one stretch of an owner's life: work started on the owner's behalf checks it before
/// handing back a result, so a result never reaches an owner that has gone away in between.
///
/// An owner keeps a `std::shared_ptr` as its "life" and hands out tokens on it; resetting that
/// pointer (or destroying the owner with it) expires every token handed out so far, and an
/// expired token never becomes live again. A default token belongs to no owner and never
/// expires. Checking a token is safe on any thread.
class LifetimeToken {
public:
    LifetimeToken() = default;
    explicit LifetimeToken(const std::shared_ptr<const void>& life) : _life(life), _owned(true) {}

    /// A token whose owner is already gone (an owner that is not alive hands this out).
    static LifetimeToken Expired() {
        LifetimeToken token;
        token._owned = true;
        return token;
    }

    bool IsExpired() const { return _owned && _life.expired(); }

private:
    std::weak_ptr<const void> _life;
    bool _owned = false;
};

}  // namespace Engine
