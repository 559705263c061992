#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"

namespace Engine {

void RoutineHandle::Stop() const {
    if (_state) {
        _state->stopped = true;
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    waitKind = WaitKind::Check;
    waitFrame = -1;
    check = [remaining = w.seconds](double dt) mutable {
        remaining -= dt;
        return remaining <= 1e-9;
    };
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    waitKind = WaitKind::Check;
    waitFrame = -1;
    check = [p = std::move(w.predicate)](double) { return p(); };
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    waitKind = WaitKind::Check;
    waitFrame = -1;
    check = [p = std::move(w.predicate)](double) { return !p(); };
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitEndOfFrame) {
    waitKind = WaitKind::EndOfFrame;
    waitFrame = -1;
    check = nullptr;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitNextFrame) {
    waitKind = WaitKind::Check;
    waitFrame = -1;
    check = [](double) { return true; };
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
    waitKind = WaitKind::Check;
    waitFrame = -1;
    check = [h](double) { return h.IsDone(); };
    return {};
}

RoutineNestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    waitKind = WaitKind::None;
    return RoutineNestedAwaiter{std::move(nested), nullptr};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : _routines) {
        state->stopped = true;
    }
    Collect();
}

Routine::Handle RoutineScheduler::Leaf(const RoutineState& state) {
    auto h = Routine::Handle::from_address(state.root.address());
    while (h.promise().child && !h.promise().child.done()) {
        h = h.promise().child;
    }
    return h;
}

void RoutineScheduler::Stamp(RoutineState& state) {
    if (state.root.done()) {
        Finish(state);
        return;
    }
    auto leaf = Leaf(state);
    if (leaf.promise().waitFrame < 0) {
        leaf.promise().waitFrame = _frame;
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.done = true;
    auto root = Routine::Handle::from_address(state.root.address());
    if (root.promise().exception) {
        try {
            std::rethrow_exception(root.promise().exception);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine ended with an error: ") + e.what());
        } catch (...) {
            Log::Error("Routine ended with an unknown error");
        }
        root.promise().exception = nullptr;
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    auto handle = routine.Release();
    if (!handle) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->root = handle;
    state->owner = owner;
    _routines.push_back(state);
    state->running = true;
    handle.resume();
    state->running = false;
    Stamp(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Step(double dt, long long frame) {
    ResumeReady(frame, [dt, frame](Routine::promise_type& promise) {
        return promise.waitKind == Routine::WaitKind::Check && promise.waitFrame < frame && promise.check(dt);
    });
}

void RoutineScheduler::StepEndOfFrame(long long frame) {
    ResumeReady(frame,
                [](Routine::promise_type& promise) { return promise.waitKind == Routine::WaitKind::EndOfFrame; });
}

void RoutineScheduler::ResumeReady(long long frame, const std::function<bool(Routine::promise_type&)>& ready) {
    _frame = frame;
    // Routines started while this runs were run up to their first wait already; they wait for
    // the next step.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = _routines[i];
        if (state->done || state->stopped) {
            continue;
        }
        auto leaf = Leaf(*state);
        auto& promise = leaf.promise();
        if (!ready(promise)) {
            continue;
        }
        promise.waitKind = Routine::WaitKind::None;
        promise.check = nullptr;
        state->running = true;
        leaf.resume();
        state->running = false;
        if (!state->stopped) {
            Stamp(*state);
        }
    }
    Collect();
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& state : _routines) {
        if (state->owner == owner) {
            state->stopped = true;
        }
    }
}

void RoutineScheduler::Collect() {
    auto it = std::remove_if(_routines.begin(), _routines.end(), [](const std::shared_ptr<RoutineState>& s) {
        if ((s->done || s->stopped) && !s->running) {
            if (s->root) {
                s->root.destroy();
                s->root = nullptr;
            }
            s->done = true;
            return true;
        }
        return false;
    });
    _routines.erase(it, _routines.end());
}

std::size_t RoutineScheduler::RunningCount() const {
    return std::size_t(std::count_if(_routines.begin(), _routines.end(),
                                     [](const auto& s) { return !s->done && !s->stopped; }));
}

}  // namespace Engine
