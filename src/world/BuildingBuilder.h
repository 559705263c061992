#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace Mirewick::World {

/// The copies placed in the current placement batch, in placing order, so that they can be undone
/// one by one from the last and bought or abandoned together. `T` is a map building or decoration
/// (held by pointer: the pool owns them).
template <class T>
class BuildingBuilder {
public:
    std::int32_t CurrentTotal() const { return currentIdx; }

    void AddBuilder(T* obj) {
        buildingsOnBuild.push_back(obj);
        ++currentIdx;
    }

    /// The copies, in placing order.
    std::vector<T*> ApplyBuild() const { return buildingsOnBuild; }

    /// Forgets the copies; they are left as they are.
    void ResetBuilder() {
        buildingsOnBuild.clear();
        currentIdx = 0;
    }

    /// Takes the last copy off the map (its cells are freed) and answers its first covered cell;
    /// (-1, -1) when the batch is empty.
    Engine::Vec2Int RemoveLatest() {
        if (currentIdx == 0 || buildingsOnBuild.empty()) {
            return {-1, -1};
        }
        --currentIdx;
        T* latest = buildingsOnBuild.back();
        const auto positions = latest->GetGridsPosition();
        const Engine::Vec2Int pos = positions.empty() ? Engine::Vec2Int{-1, -1} : positions[0];
        latest->DeactiveSceneObject();
        buildingsOnBuild.pop_back();
        return pos;
    }

private:
    std::vector<T*> buildingsOnBuild;
    std::int32_t currentIdx = 0;
};

}  // namespace Mirewick::World
