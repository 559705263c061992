#pragma once

/// A prompt or action that comes to the player unasked (a warning, a tutorial, the daily reward,
/// a milestone reward). Cases wait in the interrupt queue and are shown one at a time, most
/// urgent first.
///
/// The queue sets `IsInteruptCompleted` to false when it starts the case; the case sets it back
/// to true when its prompt closes or its action ends. Until then the queue does not move.
class IInteruptCase {
public:
    /// Lower is more urgent.
    enum class Priority_Level {
        Urgent = 0,
        Tutorial = 1,
        First = 2,
        Normal = 3,
        Last = 4,
    };

    virtual ~IInteruptCase() = default;

    virtual Priority_Level PriorityLevel() const = 0;
    virtual bool IsInteruptCompleted() const = 0;
    virtual void SetIsInteruptCompleted(bool completed) = 0;
    /// Shows the case's prompt or starts its action.
    virtual void StartInteruptAction() = 0;
};
