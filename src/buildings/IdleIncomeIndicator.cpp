/*
 * Keeps a bubble's visibility in step with the income it holds. Initialize gives the income a
 * callback and follows editing mode; both paths, like collecting, end in SetActive, so the
 * object's own active flag is the only record of whether the bubble is shown. CollectIdleIncome
 * takes the payment from the income and announces text, particles and sound through
 * StaticEventsManager. DeactiveIdleIncome cuts these links and destroys the object, so the
 * indicator must not be used after it.
 */
#include "buildings/IdleIncomeIndicator.h"

#include <random>
#include <string>

#include "buildings/IdleIncome.h"
#include "core/StaticEventsManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "ui/FloatingTextObj.h"
#include "ui/ParticleEffectObj.h"

namespace Mirewick::World {

IdleIncomeIndicator::~IdleIncomeIndicator() = default;

Engine::ObjectTemplate IdleIncomeIndicator::Template() {
    return {TEMPLATE_NAME, [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject(TEMPLATE_NAME, parent);
                auto& bubble = root.AddComponent<Engine::SpriteRenderer>(
                    Engine::Sprite("ui/income_bubble.svg", {96, 96}));
                bubble.SetSortingLayer("Objects");
                // Added without a claim sound; collecting stays silent until SetClaimSound is
                // called.
                root.AddComponent<IdleIncomeIndicator>();
                return root;
            }};
}

void IdleIncomeIndicator::Initialize(std::shared_ptr<IdleIncome> income) {
    // Hidden first, so an indicator given no income stays out of sight.
    SetActive(false);
    idleIncome = std::move(income);
    if (!idleIncome) {
        return;
    }
    // The callback holds a bare `this` while the income is shared and may live longer, which is
    // why DeactiveIdleIncome takes it back.
    idleIncome->SetOnIncomeTime([this] { IdleTime(); });
    _editingMode = StaticEventsManager::OnEditingModeStateChanged.Subscribe(
        [this](bool state) { OnEditingMode(state); });
    // Income may have been waiting before the callback was set, so it is asked once here.
    SetActive(idleIncome->IsCollectIncome());
}

void IdleIncomeIndicator::SetActive(bool state) {
    Object().SetActive(state);
}

bool IdleIncomeIndicator::IsShown() const {
    return Object().IsActiveSelf();
}

void IdleIncomeIndicator::IdleTime() {
    // Income coming due during editing is not lost: OnEditingMode asks again when the mode ends.
    if (!isEditingMode) {
        SetActive(true);
    }
}

void IdleIncomeIndicator::OnEditingMode(bool state) {
    isEditingMode = state;
    if (state) {
        SetActive(false);
    } else {
        SetActive(idleIncome && idleIncome->IsCollectIncome());
    }
}

void IdleIncomeIndicator::SetPosition(Engine::SceneObject* prt, Engine::Vec2 worldPos, float rotation) {
    // The parent is set first, so that the position and rotation are applied under it. The
    // rotation is local and adds to the parent's own.
    Object().SetParent(prt, false);
    Object().SetWorldPosition({worldPos.x, worldPos.y, 0.0f});
    Object().SetLocalRotation(rotation);
}

bool IdleIncomeIndicator::CollectIdleIncome() {
    if (!idleIncome || !idleIncome->IsCollectIncome()) {
        return false;
    }
    // Hidden before the income is taken: if collecting reports new income through IdleTime, the
    // bubble may show again, and hiding it afterwards would undo that.
    SetActive(false);
    const std::vector<PaymentCurrency> paid = idleIncome->GetIncomeAmount();
    const Engine::Vec3 at = Object().WorldPosition();
    // Only the first entry is floated as text; an empty payment reads 0.
    const std::int32_t amount = paid.empty() ? 0 : paid.front().Price;
    StaticEventsManager::ShowingFloatingText.Invoke(
        std::to_string(amount),
        {at.x + FLOATING_TEXT_POSITION_OFFSET.x, at.y + FLOATING_TEXT_POSITION_OFFSET.y},
        FloatingTextObj::Position_State::World, FloatingTextObj::Text_State::Normal);
    static thread_local std::mt19937 coin{std::random_device{}()};
    // An even coin toss picks one of the two bursts.
    const bool first = std::uniform_int_distribution<int>(0, 1)(coin) == 1;
    StaticEventsManager::SpawnParticleEffect.Invoke(
        {at.x, at.y}, first ? ParticleEffectObj::Particle_Effect_ID::PebblesCollected_1
                            : ParticleEffectObj::Particle_Effect_ID::PebblesCollected_2);
    if (_sfxClaimIncome) {
        StaticEventsManager::PlaySoundEffect.Invoke(_sfxClaimIncome);
    }
    return true;
}

void IdleIncomeIndicator::SetInfoPanel(PanelObjectInfo* panel) {
    if (idleIncome) {
        idleIncome->SetInfoPanel(panel);
    }
}

std::vector<bool> IdleIncomeIndicator::GetCurrentVisitorsSlotState() {
    return idleIncome ? idleIncome->GetCurrentVisitorsSlotState() : std::vector<bool>{};
}

int IdleIncomeIndicator::GetVisitorCapacity() {
    return idleIncome ? idleIncome->GetVisitorCapacity() : 0;
}

float IdleIncomeIndicator::GetIncomeNotClaimedYet() {
    return idleIncome ? idleIncome->GetIncomePebblesNotClaimedYet() : 0.0f;
}

void IdleIncomeIndicator::DeactiveIdleIncome() {
    // Both ways of showing the bubble are cut before the income stops, so nothing it does while
    // stopping can bring the bubble back.
    _editingMode.Leave();
    if (idleIncome) {
        idleIncome->SetOnIncomeTime(nullptr);
        idleIncome->DeactiveIdleIncome();
    }
    SetActive(false);
    // The facility standing again makes a new indicator; frogs on their way hold the income only
    // weakly, so it goes with this one.
    Object().Destroy();
}

}  // namespace Mirewick::World
