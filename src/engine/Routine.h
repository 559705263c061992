#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class RoutineScheduler;
class Routine;
struct RoutineNestedAwaiter;
template <class W>
struct RoutineWaitAwaiter;

/// Suspends a routine for this many seconds of game time (frame durations summed, checked once
/// per frame, first on the frame after the wait began).
struct WaitSeconds {
    double seconds;
};

/// Suspends until the predicate holds (checked once per frame, first on the next frame).
struct WaitUntil {
    std::function<bool()> predicate;
};

/// Suspends while the predicate holds (checked once per frame, first on the next frame).
struct WaitWhile {
    std::function<bool()> predicate;
};

/// Suspends until the end of the current frame, after every late-frame step and drawing.
struct WaitEndOfFrame {};

/// Suspends until the next frame's routine step.
struct WaitNextFrame {};

/// What the innermost routine of a running routine waits for.
enum class RoutineWaitKind { None, Seconds, NextFrame, Check, EndOfFrame };

/// A wait defined outside this header (such as `WaitTask`, a worker task's result): it says
/// when it is over, and what `co_await` yields then. Checked once per frame like the waits above,
/// first on the next frame; a wait already over does not suspend.
template <class W>
concept RoutineWait = requires(std::remove_cvref_t<W>& w) {
    { w.IsOver() } -> std::convertible_to<bool>;
    w.TakeResult();
};

/// Shared state of one running routine; `RoutineHandle` observes it.
struct RoutineState {
    std::coroutine_handle<> root;  // owned: destroyed by the scheduler
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t sequence = 0;  // start order
    std::size_t ownerSlot = 0;   // index in the owner's list of routines
    // The innermost routine and its wait, as it suspended.
    std::coroutine_handle<> leaf;
    RoutineWaitKind waitKind = RoutineWaitKind::None;
    long long waitFrame = -1;
    double remaining = 0.0;  // seconds, for a `WaitSeconds`
    bool done = false;
    bool stopped = false;
    bool running = false;
    bool collecting = false;  // queued for its frame to be destroyed
};

/// A handle on a started routine: ask whether it still runs, stop it, or `co_await` it from
/// another routine to wait until it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const { return _state && !_state->done && !_state->stopped; }
    bool IsDone() const { return !IsRunning(); }
    void Stop() const;
    bool operator==(const RoutineHandle& o) const { return _state == o._state; }
    explicit operator bool() const { return bool(_state); }

private:
    friend class RoutineScheduler;
    std::shared_ptr<RoutineState> _state;
};

/// A stepped routine: a C++20 coroutine that `co_await`s the waits above, a `RoutineHandle`,
/// or another `Routine` (which then runs inside this one to its end, like a nested call).
///
/// Routines start with `Component::StartRoutine`, which runs them at once up to their first
/// wait, like a function call; the scene resumes them once per frame when their wait is over.
/// A routine belongs to its component: it stops when the component is destroyed or its scene
/// object is deactivated.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    using WaitKind = RoutineWaitKind;

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        std::function<bool(double dt)> check;  // for `Check`: true when the wait is over
        double seconds = 0.0;                  // for `Seconds`
        long long waitFrame = -1;              // frame in which the wait began
        Handle child;                          // nested routine being run
        std::coroutine_handle<> parent;        // routine that awaits this one
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto parent = h.promise().parent;
                return parent ? parent : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        // Waits.
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(WaitEndOfFrame);
        std::suspend_always await_transform(WaitNextFrame);
        std::suspend_always await_transform(RoutineHandle h);

        RoutineNestedAwaiter await_transform(Routine&& nested);
        template <RoutineWait W>
        RoutineWaitAwaiter<std::remove_cvref_t<W>> await_transform(W&& wait) {
            // The wait lives in the awaiting frame until the routine resumes: a temporary lasts
            // to the end of its `co_await` expression, a named one longer.
            return {wait};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(_handle, nullptr); }

private:
    friend struct RoutineNestedAwaiter;
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = nullptr;
        }
    }
    Handle _handle;
};

/// Runs a nested routine inside the awaiting one, to its end.
struct RoutineNestedAwaiter {
    Routine routine;
    Routine::Handle parent;
    bool await_ready() noexcept { return !routine._handle || routine._handle.done(); }
    std::coroutine_handle<> await_suspend(Routine::Handle awaiting) noexcept {
        parent = awaiting;
        parent.promise().child = routine._handle;
        routine._handle.promise().parent = parent;
        return routine._handle;  // run the nested routine now
    }
    void await_resume() {
        // The nested frame dies with this awaiter: the parent must stop pointing at it.
        if (parent) {
            parent.promise().child = nullptr;
        }
        if (routine._handle) {
            routine._handle.promise().parent = nullptr;
            if (routine._handle.promise().exception) {
                std::rethrow_exception(routine._handle.promise().exception);
            }
        }
    }
};

/// Suspends a routine on a `RoutineWait` until it is over.
template <class W>
struct RoutineWaitAwaiter {
    W& wait;
    bool await_ready() { return bool(wait.IsOver()); }
    void await_suspend(Routine::Handle awaiting) {
        auto& promise = awaiting.promise();
        promise.waitKind = Routine::WaitKind::Check;
        promise.waitFrame = -1;
        promise.check = [this](double) { return bool(wait.IsOver()); };
    }
    decltype(auto) await_resume() { return wait.TakeResult(); }
};

/// Runs every started routine once per frame; owned by the scene.
///
/// Each owner keeps the list of its own routines, so stopping them (as an object is pooled or
/// destroyed) costs what it owns, not what the scene runs. Stopped and finished routines have
/// their frames destroyed in start order at the next collection.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine up to its first wait and keeps it if it is not finished.
    RoutineHandle Start(Routine routine, Component* owner);
    /// Resumes every routine whose wait (other than end-of-frame) is over.
    void Step(double dt, long long frame);
    /// Resumes every routine waiting for the end of the frame.
    void StepEndOfFrame(long long frame);
    /// Stops every routine of this owner.
    void StopAll(Component* owner);
    /// Stops every routine (the scene is going).
    void StopEverything();
    /// Destroys the frames of finished and stopped routines and forgets them.
    void Collect();
    /// Destroys the frames of finished and stopped routines; forgetting them waits for `Collect`.
    void CollectFrames();
    std::size_t RunningCount() const;

private:
    friend class RoutineHandle;
    static Routine::Handle Leaf(const RoutineState& state);
    template <class Ready>
    void ResumeReady(long long frame, Ready&& ready);
    void Stamp(RoutineState& state);
    void Finish(RoutineState& state);
    void MarkStopped(RoutineState& state);
    void QueueForCollection(RoutineState& state);
    void LeaveOwner(RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> _routines;  // start order
    std::vector<RoutineState*> _collecting;
    std::vector<RoutineState*> _collectBatch;
    std::size_t _collected = 0;  // entries of `_routines` whose frames are gone
    std::uint64_t _nextSequence = 1;
    long long _frame = 0;
};

}  // namespace Engine
