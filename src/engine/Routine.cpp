/*
 * Drives coroutines one frame at a time. Each `co_await` records its wait in the promise of the
 * routine that made it; once control returns to the scheduler, it copies the innermost wait into
 * the shared state, and later steps test that copy and resume the innermost coroutine. Stopping or
 * finishing only marks and queues a state, because its coroutine may still be on the call stack;
 * collection destroys the frame afterwards. The `running` flag must therefore surround every
 * resume.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"

namespace Engine {

void RoutineHandle::Stop() const {
    if (!_state) {
        return;
    }
    // A handle may outlive the scheduler, whose destructor leaves its listed states stopped or
    // done; this test then keeps the old pointer from being followed.
    if (_state->scheduler && !_state->done && !_state->stopped) {
        _state->scheduler->MarkStopped(*_state);
    }
    _state->stopped = true;
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    waitKind = WaitKind::Seconds;
    // -1 marks a new wait that has no frame yet; `Stamp` fills it in after the coroutine suspends.
    waitFrame = -1;
    seconds = w.seconds;
    check = nullptr;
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
    waitKind = WaitKind::NextFrame;
    waitFrame = -1;
    check = nullptr;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
    waitKind = WaitKind::Check;
    waitFrame = -1;
    // The captured copy shares ownership of the awaited state, so it can still be asked after the
    // scheduler has forgotten it. An empty handle counts as done.
    check = [h](double) { return h.IsDone(); };
    return {};
}

RoutineNestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    waitKind = WaitKind::None;
    return RoutineNestedAwaiter{std::move(nested), nullptr};
}

RoutineScheduler::~RoutineScheduler() {
    // The scene stops everything while its objects still exist; whatever is left has no owner
    // to tell any more.
    for (auto& state : _routines) {
        // With no owner, `LeaveOwner` returns early and never touches a component's list.
        state->owner = nullptr;
    }
    StopEverything();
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
    // A nested routine that ends hands control straight back to its parent, so only the root being
    // done means the whole routine is over.
    if (state.root.done()) {
        Finish(state);
        return;
    }
    auto leaf = Leaf(state);
    auto& promise = leaf.promise();
    if (promise.waitFrame < 0) {
        promise.waitFrame = _frame;
    }
    state.leaf = leaf;
    state.waitKind = promise.waitKind;
    state.waitFrame = promise.waitFrame;
    state.remaining = promise.seconds;
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.done = true;
    QueueForCollection(state);
    auto root = Routine::Handle::from_address(state.root.address());
    // An exception in a nested routine is rethrown in its parent, so only one that escapes the
    // root gets here. It is logged and goes no further.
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

void RoutineScheduler::MarkStopped(RoutineState& state) {
    if (state.done || state.stopped) {
        return;
    }
    state.stopped = true;
    QueueForCollection(state);
}

void RoutineScheduler::QueueForCollection(RoutineState& state) {
    // A routine can be stopped and then still run to its end in the same resume; the flag keeps it
    // from being queued twice.
    if (!state.collecting) {
        state.collecting = true;
        _collecting.push_back(&state);
    }
}

void RoutineScheduler::LeaveOwner(RoutineState& state) {
    Component* owner = state.owner;
    if (!owner) {
        return;
    }
    auto& list = owner->_routines;
    const std::size_t slot = state.ownerSlot;
    if (slot < list.size() && list[slot] == &state) {
        // Removal takes constant time by moving the last entry into the gap: taking A out of [A,
        // B, C] gives [C, B], and C's `ownerSlot` changes from 2 to 0.
        list[slot] = list.back();
        list[slot]->ownerSlot = slot;
        list.pop_back();
    }
    state.owner = nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    auto handle = routine.Release();
    if (!handle) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->root = handle;
    state->owner = owner;
    state->scheduler = this;
    state->sequence = _nextSequence++;
    if (owner) {
        state->ownerSlot = owner->_routines.size();
        owner->_routines.push_back(state.get());
    }
    _routines.push_back(state);
    // While this is set, a routine that gets itself stopped during its first run keeps its frame.
    state->running = true;
    handle.resume();
    state->running = false;
    Stamp(*state);
    return RoutineHandle(state);
}

template <class Ready>
void RoutineScheduler::ResumeReady(long long frame, Ready&& ready) {
    _frame = frame;
    // Routines started while this runs were run up to their first wait already; they wait for
    // the next step. States live while they are listed, and only `Collect` unlists them.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *_routines[i];
        if (state.done || state.stopped || !ready(state)) {
            continue;
        }
        // Resumes the innermost routine, not the root; when it ends, its final suspend continues
        // the parent within this same call.
        auto leaf = Routine::Handle::from_address(state.leaf.address());
        leaf.promise().waitKind = Routine::WaitKind::None;
        leaf.promise().check = nullptr;
        state.waitKind = Routine::WaitKind::None;
        state.running = true;
        leaf.resume();
        state.running = false;
        if (!state.stopped) {
            Stamp(state);
        }
    }
    Collect();
}

void RoutineScheduler::Step(double dt, long long frame) {
    ResumeReady(frame, [dt, frame](RoutineState& state) {
        // A wait stamped with frame 7 is skipped by the step for frame 7 and first tested in frame
        // 8.
        if (state.waitFrame >= frame) {
            return false;
        }
        switch (state.waitKind) {
            case Routine::WaitKind::Seconds:
                state.remaining -= dt;
                // The tolerance absorbs rounding: 1.0 less ten steps of 0.1 leaves about 1.4e-16,
                // which still ends the wait on the tenth step.
                return state.remaining <= 1e-9;
            case Routine::WaitKind::NextFrame:
                return true;
            case Routine::WaitKind::Check:
                return Routine::Handle::from_address(state.leaf.address()).promise().check(dt);
            default:
                return false;
        }
    });
}

void RoutineScheduler::StepEndOfFrame(long long frame) {
    // There is no frame test here, so an end-of-frame wait begun during `Step` ends in the same
    // frame. One begun during this pass waits for the next call, since each state is visited once.
    ResumeReady(frame, [](RoutineState& state) { return state.waitKind == Routine::WaitKind::EndOfFrame; });
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner) {
        return;
    }
    // Stopping only marks: the owner's list changes when the frames are collected.
    for (RoutineState* state : owner->_routines) {
        MarkStopped(*state);
    }
}

void RoutineScheduler::StopEverything() {
    for (auto& state : _routines) {
        MarkStopped(*state);
    }
}

void RoutineScheduler::CollectFrames() {
    if (_collecting.empty()) {
        return;
    }
    std::sort(_collecting.begin(), _collecting.end(),
              [](const RoutineState* a, const RoutineState* b) { return a->sequence < b->sequence; });
    // The batch keeps its buffer from one collection to the next: objects go one by one.
    _collectBatch.clear();
    // Destroying a frame runs the destructors of its locals, which may stop other routines; those
    // are queued in the emptied `_collecting`, not in the list being walked.
    _collectBatch.swap(_collecting);
    for (RoutineState* state : _collectBatch) {
        if (state->running) {
            _collecting.push_back(state);  // still on the stack: at the next collection
            continue;
        }
        state->collecting = false;
        if (state->root) {
            // Nested routines live inside the awaiting frame, so destroying the root destroys them
            // too.
            state->root.destroy();
            state->root = nullptr;
        }
        state->done = true;
        LeaveOwner(*state);
        ++_collected;
    }
}

void RoutineScheduler::Collect() {
    CollectFrames();
    if (_collected == 0) {
        return;
    }
    // Entries leave `_routines` only here, which lets `CollectFrames` run alone without shifting
    // the indices `ResumeReady` walks by.
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) { return !s->root && !s->running; });
    _collected = 0;
}

std::size_t RoutineScheduler::RunningCount() const {
    return std::size_t(std::count_if(_routines.begin(), _routines.end(),
                                     [](const auto& s) { return !s->done && !s->stopped; }));
}

}  // namespace Engine
