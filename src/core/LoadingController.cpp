/*
 * Counts the requests for the loading screen and switches its object only when the count leaves
 * zero or returns to it.
 */
#include "core/LoadingController.h"

#include "core/StaticInterface.h"
#include "engine/SceneObject.h"

namespace Mirewick {

void LoadingController::OnCreate() { StaticInterface::LoadingController = this; }

void LoadingController::OnDestroy() {
    // Clears the entry only if it still points here, so a controller registered later keeps its
    // place.
    if (StaticInterface::LoadingController == this) {
        StaticInterface::LoadingController = nullptr;
    }
}

void LoadingController::ShowingLoading() {
    if (loadingShowingCount == 0 && _uiLoading) {
        _uiLoading->SetActive(true);
    }
    ++loadingShowingCount;
}

void LoadingController::CloseLoading() {
    --loadingShowingCount;
    if (loadingShowingCount <= 0) {
        // Keeps an extra close from being carried over: 0 drops to -1 and is set back to 0, so the
        // next show still finds 0 and turns the screen on.
        loadingShowingCount = 0;
        if (_uiLoading) {
            _uiLoading->SetActive(false);
        }
    }
}

bool LoadingController::IsShowing() const { return _uiLoading ? _uiLoading->IsActiveSelf() : loadingShowingCount > 0; }

}  // namespace Mirewick
