#pragma once

namespace Mirewick {

/// The loading screen. Show requests nest: every caller that shows it closes it once, and the
/// screen hides when the last one closes.
class ILoadingController {
public:
    virtual ~ILoadingController() = default;
    virtual void ShowingLoading() = 0;
    virtual void CloseLoading() = 0;
};

}  // namespace Mirewick
