#pragma once

#include <cstdint>

#include "core/ILoadingController.h"
#include "engine/Component.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {

/// Shows the loading screen while anyone still needs it (start-up, waiting for the server time,
/// resynchronising after the app comes back). Registers itself as the loading service.
class LoadingController : public Engine::Component, public ILoadingController {
public:
    explicit LoadingController(Engine::SceneObject* uiLoading = nullptr) : _uiLoading(uiLoading) {}

    void ShowingLoading() override;
    void CloseLoading() override;

    void SetLoadingObject(Engine::SceneObject* uiLoading) { _uiLoading = uiLoading; }
    std::int32_t ShowingCount() const { return loadingShowingCount; }
    bool IsShowing() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::SceneObject* _uiLoading;
    std::int32_t loadingShowingCount = 0;
};

}  // namespace Mirewick
