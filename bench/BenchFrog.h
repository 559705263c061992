#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectTemplate.h"

namespace Engine {
class Animator;
class Scene;
class SceneObject;
}  // namespace Engine

namespace MirewickBench {

/// The shape of a frog as the engine sees it, without the game's rules: two objects (the frog
/// with its collider and its hopping brain, and a body with a sprite and an animator), four
/// components and one routine. The brain rests one to three seconds, then hops up to one and a
/// half cells in a short arc over about 0.4 s, moving every frame, and rests again.
class BenchFrogHopper : public Engine::Component {
public:
    static constexpr float HOP_SECONDS = 0.4f;

    /// Hops stay inside `area` (world units); `seed` makes each frog hop its own way.
    BenchFrogHopper(Engine::Rect area, std::uint32_t seed) : _area(area), _random(seed | 1u) {}

    int Hops() const { return _hops; }

protected:
    void OnEnable() override;

private:
    Engine::Routine Hop();
    float Random01();

    Engine::Rect _area;
    std::uint32_t _random;
    Engine::Animator* _animator = nullptr;
    int _hops = 0;
};

/// The frog template: every instance gets its own seed and a place in `area`.
Engine::ObjectTemplate BenchFrogTemplate(Engine::Rect area);

/// Instantiates `count` frogs from `frogTemplate` under `parent`.
std::vector<Engine::SceneObject*> SpawnBenchFrogs(Engine::Scene& scene,
                                                  const Engine::ObjectTemplate& frogTemplate, int count,
                                                  Engine::SceneObject* parent = nullptr);

}  // namespace MirewickBench
