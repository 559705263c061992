#include "persistence/BackpackPanelView.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "persistence/IBackpackSlotList.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingPoolUI.h"
#include "ui/PanelLook.h"

namespace Mirewick::World {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;
using Look = PanelLook;

constexpr Vec2 CARD_SIZE{210.0f, 240.0f};
constexpr Vec2 CARD_SPACING{20.0f, 24.0f};
constexpr Engine::Vec2Int ICON_PIXELS{128, 128};

/// One list entry seen as a backpack slot: named after the item it shows, so that input
/// scripts reach the card of one item.
class ListingBackpackSlot : public IBackpackSlot {
public:
    explicit ListingBackpackSlot(ListingObjUI& entry) : _entry(entry) {}

    ListingObjUI& Entry() const { return _entry; }

    void SetItemID(const std::string& itemID) override {
        _entry.Object().SetName(BackpackPanelView::SLOT_NAME_PREFIX + itemID);
    }
    void SetIcon(const std::string& icon) override {
        _entry.SetIcon(Engine::Sprite(icon, ICON_PIXELS), false);
    }
    void SetTitle(const std::string& title) override { _entry.SetTitle(title); }
    void SetActive(bool state) override { _entry.SetActive(state); }

private:
    ListingObjUI& _entry;
};

/// Stands in when the list could not make an entry (the list has logged why): the item is
/// simply not shown.
class NoSlot : public IBackpackSlot {
public:
    void SetItemID(const std::string&) override {}
    void SetIcon(const std::string&) override {}
    void SetTitle(const std::string&) override {}
    void SetActive(bool) override {}
};

/// The backpack's item list on the shared list widget, which keeps and reuses the cards. While
/// no card is shown, the empty line is.
class BackpackSlotList : public Engine::Component, public IBackpackSlotList {
public:
    BackpackSlotList(ListingPoolUI& pool, Engine::SceneObject& emptyLine)
        : _pool(pool), _emptyLine(emptyLine) {}

    void InitializePool() override {
        _pool.InitializePool();
        _slots.clear();
        _emptyLine.SetActive(true);
    }

    void ClearElement() override {
        _pool.ClearElement();
        _pool.SetActiveList(true);
        for (const auto& slot : _slots) {
            slot->Entry().Object().SetName(BackpackPanelView::FREE_SLOT_NAME);
        }
        _emptyLine.SetActive(true);
    }

    IBackpackSlot& GetFromPool() override {
        ListingObjUI* entry = _pool.GetFromPool();
        if (entry == nullptr) {
            return _noSlot;
        }
        _emptyLine.SetActive(false);
        for (const auto& slot : _slots) {
            if (&slot->Entry() == entry) {
                return *slot;
            }
        }
        _slots.push_back(std::make_unique<ListingBackpackSlot>(*entry));
        return *_slots.back();
    }

private:
    ListingPoolUI& _pool;
    Engine::SceneObject& _emptyLine;
    std::vector<std::unique_ptr<ListingBackpackSlot>> _slots;
    NoSlot _noSlot;
};

}  // namespace

Engine::ObjectTemplate BackpackPanelView::SlotTemplate() {
    return {"BackpackSlot", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject(FREE_SLOT_NAME, parent);
                auto& card =
                    root.AddComponent<Engine::UiPanel>(Look::SlotPicture(), UiLayout::At({}, {}, CARD_SIZE));
                card.SetBlocksPointer(false);
                auto& icon = root.CreateChild("Icon").AddComponent<Engine::UiImage>(
                    Engine::Sprite(), UiLayout::At(UiAnchor::Top, {0, 20}, {140, 140}, {0.5f, 0}));
                icon.SetPreserveAspect(true);
                icon.SetBlocksPointer(false);
                auto& amount =
                    Look::Label(root, "Amount", "", 46.0f,
                                UiLayout::At(UiAnchor::Bottom, {0, -14}, {190, 56}, {0.5f, 1}), Look::WHITE);
                amount.SetShrinkToFit(28.0f);
                root.AddComponent<ListingObjUI>(&amount, &icon);
                return root;
            }};
}

BackpackManager::References BackpackPanelView::Build(Engine::SceneObject& parent,
                                                     Engine::UiButton* openPanelButton) {
    BackpackManager::References refs;
    refs.openPanelButton = openPanelButton;

    // The panel: the town dimmed behind a wooden board.
    const Look::Board panel =
        Look::DimmedBoard(parent, "BackpackPanel", "BackpackBoard",
                          UiLayout::At(UiAnchor::Center, {0, 30}, {1020, 1400}), SORT_ORDER);
    Engine::SceneObject& board = *panel.board;
    refs.ui = panel.root;
    refs.animationPanel = panel.openAnimation;
    // The title over the cards, which take the rest of the board.
    Engine::SceneObject& content =
        Look::TitledColumn(board, 1020.0f, "BackpackContent", "BackpackTitle", Tr("Backpack"));
    refs.closePanelButton = &Look::CloseButton(board, "_closePanelButton");

    // The cards, four to a row, scrolling when the backpack holds more than fits.
    auto& list = content.CreateChild("BackpackList")
                     .AddComponent<Engine::UiScrollList>(UiLayout::Sized({940, 0}, 1.0f));
    auto& grid =
        list.Object().CreateChild("BackpackGrid").AddComponent<Engine::UiGridLayout>(UiLayout::Stretch());
    grid.SetCellSize(CARD_SIZE);
    grid.SetSpacing(CARD_SPACING);
    grid.SetColumns(4);
    // Four cards and their gaps take 900 of the list's 940: the rest goes to both sides.
    grid.SetPadding(20, 10, 20, 40);
    grid.SetFitContent(true);

    // Where the cards would be, while there are none.
    auto& empty = list.Object()
                      .CreateChild("BackpackEmptyText")
                      .AddComponent<Engine::UiText>(
                          Tr("Nothing in here yet. Bundles from the shop's Items tab land here."), 48.0f,
                          UiLayout::At(UiAnchor::Top, {0, 200}, {760, 240}, {0.5f, 0}));
    empty.SetColor(Look::SOFT_INK);
    empty.SetWrap(true);
    empty.SetShrinkToFit(30.0f);
    empty.SetAlignment(Engine::UiTextAlign::Center, Engine::UiTextVerticalAlign::Top);

    auto& pool = list.Object().AddComponent<ListingPoolUI>(SlotTemplate(), &grid.Object());
    refs.itemSlotPool = &list.Object().AddComponent<BackpackSlotList>(pool, empty.Object());

    panel.root->SetActive(false);
    return refs;
}

}  // namespace Mirewick::World
