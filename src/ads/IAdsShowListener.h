#pragma once

#include <string>

/// Hears what became of an ad being shown: it started, the player tapped it, it could not be
/// shown, or it ended, watched to the end or not.
class IAdsShowListener {
public:
    /// How a shown ad ended. Only `COMPLETED` earns the player a reward.
    enum class ShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };

    virtual ~IAdsShowListener() = default;
    virtual void OnAdsShowFailure(const std::string& placementId, const std::string& message) = 0;
    virtual void OnAdsShowStart(const std::string& placementId) = 0;
    virtual void OnAdsShowClick(const std::string& placementId) = 0;
    virtual void OnAdsShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};
