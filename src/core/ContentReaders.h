#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ContentNode.h"
#include "persistence/PaymentCurrency.h"
#include "persistence/PlayerItemTransmissionData.h"

namespace Mirewick {

class SO_PlayerItemDataStorage;

/// Readers for the small records that many content files share.
namespace ContentReaders {

/// `{"CurrencyID": "Pebbles", "Price": 500}`; the currency is Pebbles or ShinyPebbles, the
/// price not negative.
std::optional<PaymentCurrency> ReadPaymentCurrency(const ContentNode& node);

/// An array of payment entries in field `key`, at most one per currency (the wallet would only
/// take the last of two).
std::vector<PaymentCurrency> ReadPrices(const ContentNode& parent, const std::string& key,
                                        bool required = true);

/// `{"ItemData": "Tea", "Amount": 2}`; the item must be known and the amount at least
/// `minAmount`. Unknown items are not reported while `items` is null (the item file failed and
/// has already been reported).
std::optional<PlayerItemTransmissionData> ReadItemTransfer(const ContentNode& node,
                                                           const SO_PlayerItemDataStorage* items,
                                                           int minAmount = 1);

/// Remembers where each ID was first seen and reports the later ones.
class DuplicateIDs {
public:
    explicit DuplicateIDs(std::string kind) : _kind(std::move(kind)) {}
    /// False (and reported at `at`) when `id` was seen before.
    bool Add(const std::string& id, const ContentNode& at);
    bool Contains(const std::string& id) const { return _firstSeen.count(id) != 0; }

private:
    std::string _kind;
    std::map<std::string, std::string> _firstSeen;
};

/// The reward type labels in `root["RewardTypes"]`, `{"RewardID": "…", "RewardName": "…"}`, each
/// ID once, as `Label{id, name}` (the guests' and the milestones' label assets). Problems are
/// reported at their place and the entry left out.
template <class Label>
std::vector<std::unique_ptr<Label>> ReadRewardTypes(const ContentNode& root) {
    std::vector<std::unique_ptr<Label>> labels;
    DuplicateIDs ids("reward type");
    for (const ContentNode& entry : root.Array("RewardTypes")) {
        if (!entry.ExpectObject()) {
            continue;
        }
        auto id = entry.String("RewardID");
        auto name = entry.String("RewardName");
        entry.RejectUnknownFields();
        if (id && name && ids.Add(*id, entry.Field("RewardID"))) {
            labels.push_back(std::make_unique<Label>(Label{*id, *name}));
        }
    }
    return labels;
}

}  // namespace ContentReaders
}  // namespace Mirewick
