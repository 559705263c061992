#pragma once

/// A handler that an owner installs into one of `AdsStaticAction`'s fields: it calls the owner,
/// and it remembers whom it calls, so that an owner going away takes out its own handler and
/// leaves alone one that another owner has installed since.
template <class Owner, class Result>
struct AdsStaticHook {
    Owner* owner = nullptr;
    Result (*call)(Owner&) = nullptr;

    Result operator()() const { return call(*owner); }

    /// Empties `handler` when it holds a hook of `owner`.
    template <class Handler>
    static void ClearIfOwned(Handler& handler, const Owner* owner) {
        const auto* installed = handler.template target<AdsStaticHook>();
        if (installed != nullptr && installed->owner == owner) {
            handler = nullptr;
        }
    }
};
