#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "persistence/PaymentCurrency.h"

namespace Mirewick {
class ContentNode;
class ContentLoadContext;
}  // namespace Mirewick

/// A currency as rewards show it (milestones, guests): which one, and its picture.
class SO_CurrencyType {
public:
    Mirewick::PaymentCurrency::Currency_ID CurrencyType = Mirewick::PaymentCurrency::Currency_ID::None;
    Engine::Sprite CurrencyImage;

    /// "Pebbles" or "ShinyPebbles".
    static std::optional<Mirewick::PaymentCurrency::Currency_ID> FromName(const std::string& name);
    /// The content's `"Currencies": [{"CurrencyType": "Pebbles", "CurrencyImage": "ui/pebble.svg"}]`,
    /// one entry per currency, pictures checked; problems reported at their place.
    static std::vector<std::unique_ptr<SO_CurrencyType>> ReadAll(const Mirewick::ContentNode& root,
                                                                 Mirewick::ContentLoadContext& context);
    /// The entry of `currency` among `all`, or null.
    static const SO_CurrencyType* Find(const std::vector<std::unique_ptr<SO_CurrencyType>>& all,
                                       Mirewick::PaymentCurrency::Currency_ID currency);
};
