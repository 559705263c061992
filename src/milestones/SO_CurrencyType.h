#pragma once

#include "engine/Sprite.h"
#include "persistence/PaymentCurrency.h"

/// A currency as rewards show it: which one, and its picture.
class SO_CurrencyType {
public:
    Mirewick::PaymentCurrency::Currency_ID CurrencyType = Mirewick::PaymentCurrency::Currency_ID::None;
    Engine::Sprite CurrencyImage;
};
