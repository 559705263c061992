/*
 * Returns a variant's first-level picture and prices, or shared empty values when it has no
 * levels.
 */
#include "buildings/SO_BuildingGeneralData.h"

namespace Mirewick {

namespace {
// The getters return references, so these fallbacks must outlive each call; a local would dangle.
const std::string NO_ICON;
const std::vector<PaymentCurrency> NO_PRICES;
}  // namespace

const std::string& SO_BuildingGeneralData::DefaultIcon() const {
    return DataPerLevels.empty() ? NO_ICON : DataPerLevels.front().BuildingIcon;
}

const std::vector<PaymentCurrency>& SO_BuildingGeneralData::DefaultPrices() const {
    return DataPerLevels.empty() ? NO_PRICES : DataPerLevels.front().Prices;
}

}  // namespace Mirewick
