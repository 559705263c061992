#pragma once

class SO_AnimalGuest;

/// A candidate guest and its weight in the draw.
struct AnimalScoreData {
    const SO_AnimalGuest* Animal = nullptr;
    float Score = 0.0f;
};
