#pragma once

// Forward declarations of the game classes that travel through the event channels, so that
// every holder can be declared without pulling in every subsystem. A class defined in another
// namespace than declared here must be declared here accordingly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/DateTime.h"
#include "engine/Math.h"

namespace Engine {
struct Sprite;
struct RuleTile;
struct VideoClip;
}  // namespace Engine

namespace Mirewick {
class SO_ID;
class SO_DialogueData;
class SO_BuildingID;
class SO_PondID;
class SO_BuildingGeneralData;
struct PaymentCurrency;
struct DataPlayerBuildingRuntimeData;
}  // namespace Mirewick

namespace Mirewick::World {
class IMapObject;
class IBaseGround;
class MapBuilding;
class MapDecoration;
class MapPond;
class GridObject;
class PlayerBuildingData;
class PlayerDecorationData;
class PlayerPondData;
class ExpandMapData;
}  // namespace Mirewick::World

// Guests, milestones, frogs, the interrupt queue and ads live in the global namespace.
class BuildingGuestCenter;
class AnimalGuestBuildingData;
class SO_AnimalGuest;
struct AnimalRewardTransferData;
class Frog;
class IInteruptCase;

namespace Mirewick {

/// A parameterless callback.
using Callback = std::function<void()>;

}  // namespace Mirewick
