#include "guests/GuestsAssembly.h"

#include "engine/SceneObject.h"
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
    Mirewick::GuestPanelView::ApplyContent(refs, content);
    parts.panel = &canvas.CreateChild("GuestUIManager").AddComponent<GuestUIManager>(std::move(refs));
    return parts;
}

std::vector<Mirewick::ObjPoolingTemplate> GuestsAssembly::PoolTemplates() {
    return Mirewick::GuestPanelView::PoolTemplates();
}
