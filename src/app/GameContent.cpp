/*
 * Assembles the ordered list of the game's content sections and passes it to the database in core,
 * which does the loading. `Load()` calls `Sections()` for its list, so a section pushed there
 * takes part in loading with no other change here. Nothing is kept between calls: the database or
 * null, and the entries in `errors`, come straight from `ContentDatabase::Load`.
 */
#include "app/GameContent.h"

#include "ads/AdsContentSection.h"

#include "buildings/BuildingsContentSection.h"
#include "buildings/DecorationsContentSection.h"
#include "frogs/FrogsContentSection.h"
#include "guests/GuestsContentSection.h"
#include "milestones/MilestonesContentSection.h"
#include "persistence/ItemsContentSection.h"
#include "ponds/PondsContentSection.h"
#include "rewards/DailyRewardsContentSection.h"
#include "shop/ShopContentSection.h"
#include "tutorial/DialoguesContentSection.h"
#include "tutorial/TutorialsContentSection.h"
#include "ui/AudioContentSection.h"
#include "world/ExpansionContentSection.h"

namespace Mirewick {

// Makes new section objects on every call, so two loads never share one. The push order is the
// load order: a section that refers to another's records belongs after it, as the shop comes after
// the items.
ContentDatabase::Sections GameContent::Sections() {
    ContentDatabase::Sections sections;
    sections.push_back(std::make_unique<ItemsContentSection>());
    sections.push_back(std::make_unique<BuildingsContentSection>());
    sections.push_back(std::make_unique<DecorationsContentSection>());
    sections.push_back(std::make_unique<PondsContentSection>());
    sections.push_back(std::make_unique<ExpansionContentSection>());
    sections.push_back(std::make_unique<ShopContentSection>());
    sections.push_back(std::make_unique<TutorialsContentSection>());
    sections.push_back(std::make_unique<FrogsContentSection>());
    sections.push_back(std::make_unique<DailyRewardsContentSection>());
    sections.push_back(std::make_unique<DialoguesContentSection>());
    sections.push_back(std::make_unique<MilestonesContentSection>());
    sections.push_back(std::make_unique<GuestsContentSection>());
    sections.push_back(std::make_unique<AdsContentSection>());
    sections.push_back(std::make_unique<AudioContentSection>());
    return sections;
}

std::unique_ptr<ContentDatabase> GameContent::Load(const std::string& contentDir,
                                                   const std::string& assetsDir, ContentErrors& errors) {
    return ContentDatabase::Load(contentDir, assetsDir, errors, Sections());
}

}  // namespace Mirewick
