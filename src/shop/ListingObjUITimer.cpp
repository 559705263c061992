/*
 * Drives a countdown bar and its text from seconds on one clock. The bar's range is fixed once
 * from the finish time and full length, after which each tick only moves its value.
 */
#include "shop/ListingObjUITimer.h"

#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

void ListingObjUITimer::SetFullTimeProgress(float fullTimeProgress) {
    this->fullTimeProgress = fullTimeProgress;
    // The bar's range still reflects the old length until InitializeTimer runs again.
    isInitialize = false;
}

void ListingObjUITimer::InitializeTimer(float finishTime) {
    if (_timerProgressionBar) {
        // With a length of 60 and a finish at 100, the bar runs from 40 to 100.
        const float start = finishTime - fullTimeProgress;
        _timerProgressionBar->SetRange(start, finishTime);
        _timerProgressionBar->SetValueWithoutNotify(start);
    }
    this->finishTime = finishTime;
    isInitialize = true;
}

void ListingObjUITimer::SetTimer(float second, bool timeCharState) {
    if (_timerProgressionBar) {
        _timerProgressionBar->SetValueWithoutNotify(second);
    }
    if (_timerText) {
        _timerText->SetText(TextFormat::TwoUnitDuration(double(finishTime) - double(second), timeCharState));
    }
}

void ListingObjUITimer::SetTimerOnProgress(const std::string& onProgressString) {
    if (_timerProgressionBar) {
        _timerProgressionBar->SetValueWithoutNotify(_timerProgressionBar->MinValue());
    }
    if (_timerText) {
        _timerText->SetText(onProgressString);
    }
}

}  // namespace Mirewick
