/*
 * Reads the small shared records: prices, item transfers and IDs that must not repeat. Each record
 * reader first checks for an object, reads its fields, rejects the unknown ones and only then
 * judges the values, so that one pass lists as many problems as possible. A record with any
 * problem in a needed field is left out of the result rather than returned half filled.
 */
#include "core/ContentReaders.h"

#include "persistence/SO_PlayerItemDataStorage.h"

namespace Mirewick::ContentReaders {

std::optional<PaymentCurrency> ReadPaymentCurrency(const ContentNode& node) {
    if (!node.ExpectObject()) {
        return std::nullopt;
    }
    std::optional<std::string> currency = node.String("CurrencyID");
    std::optional<std::int32_t> price = node.Int("Price");
    // This has to follow both reads, or `CurrencyID` and `Price` would be reported as unknown
    // themselves.
    node.RejectUnknownFields();

    PaymentCurrency entry;
    bool ok = currency.has_value() && price.has_value();
    if (currency) {
        if (*currency == "Pebbles") {
            entry.CurrencyID = PaymentCurrency::Currency_ID::Pebbles;
        } else if (*currency == "ShinyPebbles") {
            entry.CurrencyID = PaymentCurrency::Currency_ID::ShinyPebbles;
        } else {
            node.Field("CurrencyID").Error("unknown currency '" + *currency + "' (Pebbles or ShinyPebbles)");
            ok = false;
        }
    }
    if (price) {
        if (*price < 0) {
            node.Field("Price").Error("price must not be negative");
            ok = false;
        }
        entry.Price = *price;
    }
    if (!ok) {
        return std::nullopt;
    }
    return entry;
}

std::vector<PaymentCurrency> ReadPrices(const ContentNode& parent, const std::string& key, bool required) {
    std::vector<PaymentCurrency> prices;
    for (const ContentNode& element : parent.Array(key, required)) {
        std::optional<PaymentCurrency> entry = ReadPaymentCurrency(element);
        if (!entry) {
            continue;
        }
        bool repeated = false;
        // Only accepted entries are compared. If the first Pebbles entry has a negative price and
        // the second is valid, the second is kept and not called a repeat.
        for (const PaymentCurrency& earlier : prices) {
            repeated = repeated || earlier.CurrencyID == entry->CurrencyID;
        }
        if (repeated) {
            element.Error("currency listed twice in one price");
            continue;
        }
        prices.push_back(*entry);
    }
    return prices;
}

std::optional<PlayerItemTransmissionData> ReadItemTransfer(const ContentNode& node,
                                                           const SO_PlayerItemDataStorage* items,
                                                           int minAmount) {
    if (!node.ExpectObject()) {
        // `ExpectObject` is silent about an absent node, so the missing field is reported here; a
        // wrong type has already been reported.
        if (!node.Exists()) {
            node.Error("missing field");
        }
        return std::nullopt;
    }
    std::optional<std::string> itemID = node.String("ItemData");
    std::optional<std::int32_t> amount = node.Int("Amount");
    node.RejectUnknownFields();

    PlayerItemTransmissionData transfer;
    bool ok = itemID.has_value() && amount.has_value();
    if (itemID) {
        transfer.ItemData = items != nullptr ? items->FindItem(*itemID) : nullptr;
        if (transfer.ItemData == nullptr) {
            // Without an item storage the transfer still fails, but without blaming the ID, which
            // could not be looked up. The amount is checked either way.
            if (items != nullptr) {
                node.Field("ItemData").Error("unknown item ID '" + *itemID + "'");
            }
            ok = false;
        }
    }
    if (amount) {
        if (*amount < minAmount) {
            node.Field("Amount").Error("amount must be at least " + std::to_string(minAmount));
            ok = false;
        }
        transfer.Amount = *amount;
    }
    if (!ok) {
        return std::nullopt;
    }
    return transfer;
}

bool DuplicateIDs::Add(const std::string& id, const ContentNode& at) {
    // `emplace` leaves an existing entry untouched, so a third use of an ID is also reported
    // against the path of the first.
    auto [it, inserted] = _firstSeen.emplace(id, at.Path());
    if (!inserted) {
        at.Error("duplicate " + _kind + " '" + id + "' (first at " + it->second + ")");
        return false;
    }
    return true;
}

}  // namespace Mirewick::ContentReaders
