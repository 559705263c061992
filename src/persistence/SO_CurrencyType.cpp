/*
 * Turns the content's currency list into owned entries and finds them again by currency. ReadAll
 * maps each name through FromName, reports and drops unknown or repeated ones, and keeps the rest
 * in content order. The pointer from Find is borrowed from that vector and dies with its entry.
 */
#include "persistence/SO_CurrencyType.h"

#include <set>

#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"

using Mirewick::PaymentCurrency;

// The match is exact and case-sensitive, so "pebbles" gives nullopt.
std::optional<PaymentCurrency::Currency_ID> SO_CurrencyType::FromName(const std::string& name) {
    if (name == "Pebbles") {
        return PaymentCurrency::Currency_ID::Pebbles;
    }
    if (name == "ShinyPebbles") {
        return PaymentCurrency::Currency_ID::ShinyPebbles;
    }
    return std::nullopt;
}

std::vector<std::unique_ptr<SO_CurrencyType>> SO_CurrencyType::ReadAll(
    const Mirewick::ContentNode& root, Mirewick::ContentLoadContext& context) {
    std::vector<std::unique_ptr<SO_CurrencyType>> all;
    std::set<PaymentCurrency::Currency_ID> seen;
    for (const Mirewick::ContentNode& entry : root.Array("Currencies")) {
        if (!entry.ExpectObject()) {
            continue;
        }
        // The picture and unknown fields are checked before the name is judged, so an entry with a
        // bad name still gets those checks.
        auto name = entry.String("CurrencyType");
        auto image = context.Picture(entry, "CurrencyImage");
        entry.RejectUnknownFields();
        if (!name) {
            continue;
        }
        auto currency = FromName(*name);
        if (!currency) {
            entry.Field("CurrencyType").Error("expected Pebbles or ShinyPebbles, found \"" + *name + "\"");
            continue;
        }
        // insert() yields false for a currency already seen, so the first entry wins and a second
        // "Pebbles" is reported and dropped.
        if (!seen.insert(*currency).second) {
            entry.Field("CurrencyType").Error("duplicate currency \"" + *name + "\"");
            continue;
        }
        // An entry that yielded no picture is still kept.
        auto type = std::make_unique<SO_CurrencyType>();
        type->CurrencyType = *currency;
        // Currency pictures are 96 × 96.
        type->CurrencyImage = Engine::Sprite(image.value_or(""), {96, 96});
        all.push_back(std::move(type));
    }
    return all;
}

const SO_CurrencyType* SO_CurrencyType::Find(const std::vector<std::unique_ptr<SO_CurrencyType>>& all,
                                             PaymentCurrency::Currency_ID currency) {
    for (const auto& type : all) {
        if (type->CurrencyType == currency) {
            return type.get();
        }
    }
    return nullptr;
}
