#pragma once

#include "engine/Sprite.h"

/// A paid guest reward as the reward panel shows it.
struct AnimalRewardTransferData {
    Engine::Sprite SpriteData;
    int Amount = 0;
};
