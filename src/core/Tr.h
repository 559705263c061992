#pragma once

#include "engine/Translation.h"

namespace Mirewick {

// Every text a player reads is looked up in the player's language on its way to the screen:
// `Tr("Finish now")`, `TrFormat("Remove {0}?", {name})`, and `TrMark("...")` on constants that are
// shown elsewhere (see engine/Translation.h and content/locale/README.md).
using Engine::Tr;
using Engine::TrFormat;
using Engine::TrMark;

}  // namespace Mirewick
