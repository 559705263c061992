#pragma once

#include <cstddef>

namespace Mirewick {

class SO_ID;
class TownSaveKeys;

/// Makes the town that an unfinished opening left behind go away before anything reads it.
///
/// Until the first-time tutorial is stored as finished every start is a new game, played in a
/// new town. Most of what that opening had changed lives in features that load their own
/// records at start-up, long before the player data decides between a new and a saved game:
/// the goals and the lasting rewards re-applied from them, the guests, the level caps, the
/// bank's and food cart's records, the backpack, the daily reward's day. So the decision is also
/// made here, at the very start, right after the save store has been read: when the opening is
/// not finished, every key the town owns (`TownSaveKeys`) leaves the store, and each feature
/// then starts as in a player's very first game. A town whose opening was finished is not
/// touched at all.
///
/// The keys leave memory only; the files keep them until the next save, which a new town makes
/// soon enough, and a start before it finds the opening unfinished again and clears them again.
class NewTownReset {
public:
    NewTownReset() = delete;

    /// True when there is a first-time tutorial and the store does not mark it finished. Without
    /// one there is no opening to break off.
    static bool IsOpeningUnfinished(const SO_ID* ftueTutorialID);
    /// Removes every key of the store that `keys` claims, from each map that holds it; returns
    /// how many entries went.
    static std::size_t ClearTownRecords(const TownSaveKeys& keys);
    /// The start-up step: clears the town's records when the opening is unfinished. Returns how
    /// many entries went (0 for a finished opening).
    static std::size_t ClearBrokenOffOpening(const TownSaveKeys& keys, const SO_ID* ftueTutorialID);
};

}  // namespace Mirewick
