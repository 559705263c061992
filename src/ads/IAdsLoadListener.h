#pragma once

#include <string>

/// Hears whether an ad of a placement was loaded and can be shown.
class IAdsLoadListener {
public:
    virtual ~IAdsLoadListener() = default;
    virtual void OnAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdsFailedToLoad(const std::string& placementId, const std::string& message) = 0;
};
