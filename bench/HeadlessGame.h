#pragma once

#include <memory>
#include <string>

#include "TimeServer.h"
#include "engine/Math.h"

namespace Engine {
class Scene;
}

namespace Mirewick {
class GameApp;
}

namespace MirewickBench {

/// The whole game started headless against a server-time service on loopback, up to game-ready,
/// then stepped one frame at a time by a benchmark exactly as the game's headless loop steps it:
/// input, interface, scene (drawing through the null renderer included).
class HeadlessGame {
public:
    /// The new town of a first start (tutorial skipped), the saved town of
    /// `LARGE_TOWN_BUILDINGS` buildings on an 84 × 84 map, or the saved town of
    /// `FACILITY_TOWN_FACILITIES` facilities and their frogs' cottages on that map.
    enum class Town { Default, Large, Facilities };

    /// A saved town was last played `secondsAway` before the start.
    explicit HeadlessGame(Town town, double secondsAway = 0.0);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// Empty once the game is ready, else what went wrong.
    const std::string& Error() const { return _error; }
    Engine::Scene& GetScene();
    /// The playable area in world units (the grid is centred on the origin).
    Engine::Rect TownArea() const { return _area; }
    /// Wall-clock seconds from creating the game to game-ready (the save written before is not
    /// counted).
    double SecondsToReady() const { return _secondsToReady; }

    void Frame();

private:
    Mirewick::Tools::TimeServer _server;
    std::string _folder;
    std::unique_ptr<Mirewick::GameApp> _app;
    Engine::Rect _area{};
    double _secondsToReady = 0.0;
    std::string _error;
};

}  // namespace MirewickBench
