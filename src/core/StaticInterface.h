#pragma once

namespace Mirewick {

class ILoadingController;
class IRuntimeTimerController;
class ICameraController;
class ISkipTimePurchaseController;
class IObjectPoolingManager;
namespace World {
class IMapInGridSystem;
}

/// Services that managers reach without holding references to one another. Each entry is set
/// by its owner when it is created and cleared when it is destroyed; it is null before that.
class StaticInterface {
public:
    static inline ILoadingController* LoadingController = nullptr;
    static inline World::IMapInGridSystem* MapInGridSystem = nullptr;
    static inline IRuntimeTimerController* RuntimeTimerController = nullptr;
    static inline ICameraController* WorldCameraController = nullptr;
    static inline ISkipTimePurchaseController* SkipTimePurchaseController = nullptr;
};

/// The object pool, set by `ObjPoolingManager` on creation.
class StaticDependency {
public:
    static inline IObjectPoolingManager* ObjectPoolingManager = nullptr;
};

}  // namespace Mirewick
