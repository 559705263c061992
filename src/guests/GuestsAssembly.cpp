/*
 * Puts the guest part of the scene together: it registers the panel's pool entries, creates the
 * guest manager and the panel from the content, and offers the manager to other parts. BuildGuests
 * is the entry for a full scene, while Build makes the two objects from a canvas, a managers
 * object and the content alone.
 */
#include "guests/GuestsAssembly.h"

#include <memory>

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/TownSaveKeys.h"
#include "engine/SceneObject.h"
#include "guests/AnimalGuestBuildingData.h"
#include "guests/AnimalGuestManager.h"
#include "guests/GuestPanelView.h"
#include "guests/GuestUIManager.h"
#include "guests/GuestsContentSection.h"

GuestsAssembly::Parts GuestsAssembly::Build(Engine::SceneObject& canvas, Engine::SceneObject& managers,
                                            const Mirewick::GuestsContentSection& content) {
    Parts parts;
    parts.manager = &managers.CreateChild("AnimalGuestManager")
                         .AddComponent<AnimalGuestManager>(content.GuestCenterBuilding(), content.Guests(),
                                                           content.CenterLook());
    GuestUIManager::References refs = Mirewick::GuestPanelView::Build(canvas, content.MatSlots());
    // The sounds go in before refs is moved, because the panel works from its own References after
    // that.
    Mirewick::GuestPanelView::ApplyContent(refs, content);
    parts.panel = &canvas.CreateChild("GuestUIManager").AddComponent<GuestUIManager>(std::move(refs));
    return parts;
}

std::vector<Mirewick::ObjPoolingTemplate> GuestsAssembly::PoolTemplates() {
    return Mirewick::GuestPanelView::PoolTemplates();
}

void GuestsAssembly::BuildGuests(Mirewick::AssemblyContext& ctx) {
    // The guest records belong to the town's centres. A damaged record kept aside is left for a
    // person to look at.
    if (auto* townKeys = ctx.registry.Find<Mirewick::TownSaveKeys>()) {
        townKeys->ClaimKey(AnimalGuestManager::GUEST_SAVE);
    }
    auto& pool = ctx.registry.Require<Mirewick::ObjPoolingManager>();
    // The panel takes its places from the pool on its first frame, so the templates must be in by
    // then.
    for (Mirewick::ObjPoolingTemplate& entry : PoolTemplates()) {
        pool.AddTemplate(std::move(entry));
    }
    const Parts parts =
        Build(ctx.Canvas(), ctx.Managers(), ctx.content.Require<Mirewick::GuestsContentSection>());
    ctx.registry.Provide(*parts.manager);
    ctx.CloseOnBackKey("_btnClose");
    // The picnic mat of a lodge with nothing set out yet, for scripts that look at the panel.
    auto& emptyMat = ctx.registry.Keep(std::make_unique<AnimalGuestBuildingData>());
    GuestUIManager* panel = parts.panel;
    // emptyMat is captured by reference and must outlive the script hook, hence its place in the
    // registry. With a null callback, confirming hands nothing over and just closes the panel.
    ctx.RaiseOnScript("guest-mat", [panel, &emptyMat] { panel->SetUpUI(&emptyMat, nullptr); });
}
