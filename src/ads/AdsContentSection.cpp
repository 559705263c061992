/*
 * Reads the ticket cost for the watch-an-ad prompt and checks it against the item storage,
 * provided the item section loaded without errors.
 */
#include "ads/AdsContentSection.h"

#include <algorithm>

#include "core/ContentErrors.h"
#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"
#include "core/ContentReaders.h"
#include "persistence/ItemsContentSection.h"

void AdsContentSection::Load(const Mirewick::ContentNode& root, Mirewick::ContentLoadContext& context) {
    const auto* items = context.Section<Mirewick::ItemsContentSection>();
    // References into an item file that failed on its own are not reported a second time.
    const auto& problems = context.Errors().All();
    // A single recorded error that names the item file is enough to withhold its storage, even
    // when the section counts as loaded.
    const bool itemsUsable = items && items->IsLoaded() &&
                             std::none_of(problems.begin(), problems.end(),
                                          [&](const auto& e) { return e.file == items->FileName(); });
    _ticketCost = Mirewick::ContentReaders::ReadItemTransfer(root.Field("_playerAdsTicketCost"),
                                                             itemsUsable ? &items->Storage() : nullptr);
    root.RejectUnknownFields();
}
