#pragma once

#include <optional>
#include <string>

#include "core/ContentSection.h"
#include "persistence/PlayerItemTransmissionData.h"

/// "ads.json": what the watch-an-ad prompt takes from the backpack instead of an ad.
///
///     { "_playerAdsTicketCost": { "ItemData": "AdsTicket", "Amount": 1 } }
///
/// The ticket must be an item of "items.json" and cost at least one, or a ticket would pay the
/// reward for nothing.
class AdsContentSection : public Mirewick::ContentSection {
public:
    std::string FileName() const override { return "ads.json"; }
    void Load(const Mirewick::ContentNode& root, Mirewick::ContentLoadContext& context) override;

    /// None when the file did not give a usable ticket.
    const std::optional<Mirewick::PlayerItemTransmissionData>& TicketCost() const { return _ticketCost; }

private:
    std::optional<Mirewick::PlayerItemTransmissionData> _ticketCost;
};
