/*
 * Builds IDs by joining text, without separators.
 */
#include "core/StaticIDMaker.h"

#include "core/GameTime.h"

namespace Mirewick {

std::string StaticIDMaker::CreateID(const std::string& ID) {
    return CreateID(ID, GameTime::Now().Ticks());
}

std::string StaticIDMaker::CreateID(const std::string& ID, std::int64_t nowTicks) {
    // Counted before use, so the first ID ends in 1: "hut" at tick 500 gives "hut5001".
    ++count;
    return ID + std::to_string(nowTicks) + std::to_string(count);
}

}  // namespace Mirewick
