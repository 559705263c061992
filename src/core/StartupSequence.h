#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirewick {

/// The order in which the scene's managers start, as data.
///
/// Every step the game knows has a fixed place: first the steps that prepare the static services
/// when the scene is created (the save store, the event lists, the busy state), then the steps of
/// the first frame, named after the start-up component's reference to the manager they
/// initialise (`_timerControl`, `_inputListener`… `_playerData`) or after the static channel
/// they raise (the lifetime counters' load, the guests' and milestones' loads). Each subsystem's assembly
/// registers the steps of the managers it builds under those names, in any order; `SceneSetup`
/// runs the registered ones in their fixed place and skips the rest. So a manager that is added
/// later only registers its step: nothing else changes.
///
/// A step may also hold conditions: start-up waits, checked once per frame, until all of them
/// hold before it goes on to the next step (the clock's first server time).
///
/// A name that is not a known step, a second action for one step, or a condition on a creation
/// step is refused: the registration returns false and the refusal is logged and kept in
/// `Refusals()`, which the game checks before it starts.
class StartupSequence {
public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;

    enum class Phase {
        /// When the start-up component is created, before any other component's creation step.
        OnCreation,
        /// In the start-up routine of the first frame, before the path-finding scan and game-ready.
        FirstFrame,
    };

    struct KnownStep {
        std::string_view name;
        Phase phase;
    };

    /// One registered step, in start-up order.
    struct Step {
        std::string_view name;
        Phase phase;
        /// Empty when only conditions were registered under the name.
        Action action;
        std::vector<Condition> waitFor;
    };

    StartupSequence();

    /// Every step the game knows, in the order start-up runs them.
    static const std::vector<KnownStep>& KnownSteps();

    /// Sets the action of step `name`.
    bool Register(std::string_view name, Action action);
    /// Step `name` calls the manager's `Initialize()`; the manager must outlive the start-up.
    template <class Manager>
    bool RegisterInitialize(std::string_view name, Manager& manager) {
        return Register(name, [&manager] { manager.Initialize(); });
    }
    /// After step `name` start-up waits until `ready` holds (with every other condition of the step).
    bool AwaitAfter(std::string_view name, Condition ready);

    /// The steps of one phase that have an action or a condition, in start-up order.
    std::vector<const Step*> Steps(Phase phase) const;
    /// The registered steps' names, in start-up order.
    std::vector<std::string> RegisteredNames() const;

    const std::vector<std::string>& Refusals() const { return _refusals; }

private:
    Step* Find(std::string_view name);
    bool Refuse(std::string message);

    /// One slot per known step, in start-up order.
    std::vector<Step> _slots;
    std::vector<std::string> _refusals;
};

}  // namespace Mirewick
