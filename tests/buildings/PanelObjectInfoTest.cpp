/*
 * Exercises the information panel that opens when a building or decoration is tapped: what it
 * shows, what its buttons ask for, and what is left after it closes. The fixture sets up a small
 * town, the panel and an interface fed by simulated pointer input, and records the events the
 * panel sends out. An object's click handler opens the panel and fills it, the test presses
 * buttons or sends ticks, and the recorded lists are compared. One panel serves one object after
 * another, so many tests open it twice to show that nothing of the first object stays behind.
 */
#include "buildings/PanelObjectInfo.h"

#include <gtest/gtest.h>

#include "CaseNames.h"

#include <string>
#include <utility>
#include <vector>

#include "buildings/BankDepositController.h"
#include "buildings/BankDepositUITab.h"
#include "buildings/ButtonTab.h"
#include "buildings/IdleIncomeUITab.h"
#include "buildings/PanelObjectInfoView.h"
#include "buildings/SO_BuildingUniqueFunctionData_ResidentHouse.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerBuildingData.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "ui/TweenAnimationPanel.h"
#include "world/MapBuilding.h"
#include "world/MapDecoration.h"
#include "world/MapObjectTemplates.h"
#include "world/MapObjectTestSupport.h"

using namespace MapObjectTest;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Rect;
using Engine::Vec2;
using Mirewick::StaticEventsManager;
using Mirewick::World::ButtonTab;
using Mirewick::World::MapBuilding;
using Mirewick::World::MapDecoration;
using Mirewick::World::MapObjectTemplates;
using Mirewick::World::PanelObjectInfo;
using Mirewick::World::PanelObjectInfoView;
using Mirewick::World::PlayerBuildingData;

namespace {

/// What the panel's buttons asked the builder to do, in order.
struct EditRequest {
    std::string channel;
    // Only compared by address, which lets buildings and decorations share one list.
    const void* object = nullptr;
    // Whether the panel was still showing at the moment the request came in. The comparison below
    // leaves it out, so expected lists need only the channel and the object.
    bool panelOpen = false;

    bool operator==(const EditRequest& o) const { return channel == o.channel && object == o.object; }
};

// GoogleTest prints requests through this when two lists differ.
std::ostream& operator<<(std::ostream& out, const EditRequest& r) {
    return out << r.channel << " " << r.object;
}

/// An income indicator that hands the panel its facility's visit ends, as a facility does.
class TimerIndicator : public FakeIncomeIndicator {
public:
    // One entry per visitor slot: the runtime second at which its visit ends, or 0 for an empty
    // slot. Tests change it while the panel is open and expect the rows to follow.
    std::vector<float> visitEnds;
    float timePerUsage = 60.0f;
    std::vector<Engine::Sprite> frogs;

    void SetInfoPanel(PanelObjectInfo* panel) override {
        ++panelsFilled;
        // The number of rows comes from the list of visit ends, not from the indicator's capacity,
        // so tests keep the two equal.
        panel->SetIdleIncomeUI(visitEnds, timePerUsage, int(visitEnds.size()), frogs);
    }
};

/// An open 8 × 8 town with a café, a stone works and a toadstool standing on it, and the info
/// panel as the game builds it, on a 540 × 960 screen with pointer input.
struct PanelFixture : ::testing::Test, TownScene {
    static constexpr float DT = 1.0f / 60.0f;

    FakeClock clock;
    Content content;
    Engine::Input input;
    Engine::UiSystem ui{scene};
    Mirewick::SO_ID tabSound{"tab_click"};
    PanelObjectInfo* panel = nullptr;
    MapBuilding* cafe = nullptr;
    MapBuilding* stone = nullptr;
    MapDecoration* mushroom = nullptr;

    std::vector<bool> announced;
    std::vector<EditRequest> requests;
    std::vector<const Mirewick::SO_ID*> sounds;
    // Comes after the lists its callbacks write to, so the subscriptions are destroyed before
    // those lists.
    std::vector<Engine::Subscription> listening;

    PanelFixture() {
        // The services are registered before the canvas and the panel are created, so both can
        // find them from the start.
        scene.SetService<Engine::Input>(&input);
        scene.SetService<Engine::UiSystem>(&ui);
        ui.SetScreenSize({540.0f, 960.0f});

        cafe = Place(content.buildings.BuildingTemplateTemplates[0], "Cafe", {1, 1}, 2);
        stone = Place(content.buildings.BuildingTemplateTemplates[1], "Stone", {5, 1}, 1);
        mushroom = scene
                       .Instantiate(MapObjectTemplates::Decoration(
                           content.decorations.MapDecorationTemplates[0], &content.mushroomData))
                       .GetComponent<MapDecoration>();
        mushroom->DeactiveSceneObject();
        mushroom->SetupObject({3, 5});
        mushroom->SetDecorationData(&content.mushroomData);

        Engine::SceneObject& canvas = scene.CreateObject("Canvas");
        PanelObjectInfo::Authored authored = PanelObjectInfoView::Build(canvas);
        // Has to be set before the next statement, which moves the whole struct into the panel.
        authored.sfxOnTabClicked = &tabSound;
        panel = &canvas.CreateChild("PanelObjectInfo").AddComponent<PanelObjectInfo>(std::move(authored));

        // Listening begins once the panel exists, so the list holds only what happens from here
        // on.
        listening.push_back(StaticEventsManager::OnPanelActiveStateChange.Subscribe(
            [this](bool open) { announced.push_back(open); }));
        Record(StaticEventsManager::SetMapBuildingToModify, "SetMapBuildingToModify");
        Record(StaticEventsManager::SetBuildingToUpgrade, "SetBuildingToUpgrade");
        Record(StaticEventsManager::SetBuildingToDestroy, "SetBuildingToDestroy");
        Record(StaticEventsManager::SetMapDecorationToModify, "SetMapDecorationToModify");
        Record(StaticEventsManager::SetDecorationToDestroy, "SetDecorationToDestroy");
        listening.push_back(StaticEventsManager::PlaySoundEffect.Subscribe(
            [this](const Mirewick::SO_ID* s) { sounds.push_back(s); }));
        // One frame lets the new objects start before a test touches them.
        Frame();
    }

    // Builds a building the way a saved one comes back: the template is instantiated, set up from
    // its save data, then given the data of its level. Both dates lie in the past, two hours and
    // one hour before NOW. A variant other than "Cafe" gets the stone works' data.
    MapBuilding* Place(const Mirewick::MapBuildingTemplateData& data, const std::string& variant, Vec2Int pos,
                       int level) {
        auto t = MapObjectTemplates::Building(data);
        auto* building = scene.Instantiate(*t).GetComponent<MapBuilding>();
        building->DeactiveSceneObject();
        PlayerBuildingData d(variant, level, pos, NOW.AddSeconds(-7200).Ticks(),
                             NOW.AddSeconds(-3600).Ticks(), 0.0f, "", 0, 0, false);
        building->SetupObject(d);
        const auto* general = variant == "Cafe" ? &content.cafeData : &content.stoneData;
        // Levels count from 1 and the list from 0, so a level 2 café uses entry 1. A level of 0
        // would wrap to a huge index.
        building->SetBuildingData(&general->DataPerLevels[std::size_t(level - 1)]);
        building->SetUniqueID(variant + "-1");
        return building;
    }

    // Works for building and decoration channels alike. The name is captured by value, because the
    // string passed in is a temporary that is gone when the event fires. The panel's state is read
    // inside the callback, which shows whether it closed before or after asking.
    template <class T>
    void Record(Engine::EventList<T*>& channel, const std::string& name) {
        listening.push_back(channel.Subscribe([this, name](T* obj) {
            requests.push_back({name, obj, panel->IsPanelShowing()});
        }));
    }

    // One frame in a fixed order: the events go in after BeginFrame and before ProcessInput, so
    // the interface sees them in this frame and the scene steps with their effects.
    void Frame(const std::function<void()>& events = {}) {
        input.BeginFrame();
        if (events) {
            events();
        }
        ui.ProcessInput(input);
        scene.Step(DT);
    }

    Engine::UiWidget& Widget(const std::string& name) {
        Engine::UiWidget* w = ui.Find(name);
        // A misspelt name ends the test with that name in the message, where a null widget would
        // crash it.
        if (w == nullptr) {
            throw std::runtime_error("no widget " + name);
        }
        return *w;
    }
    // True only if the widget can really be seen, so a piece inside a closed panel counts as
    // hidden whatever its own state. Tests that need its own state ask IsActiveSelf.
    bool Shown(const std::string& name) { return Widget(name).IsVisible(); }
    std::string TextOf(const std::string& name) { return ui.Find<Engine::UiText>(name)->Text(); }
    Engine::UiButton& ButtonOf(const std::string& name) { return *ui.Find<Engine::UiButton>(name); }
    ButtonTab& TabOf(const std::string& name) { return *Widget(name).Object().GetComponent<ButtonTab>(); }

    /// A real tap on the middle of a widget, after the opening pop has settled.
    void TapOn(const std::string& name) {
        // Thirty frames are half a second, time enough for the board to stop moving. Measured
        // earlier, the centre could miss the widget by the time the tap lands.
        for (int i = 0; i < 30; ++i) {
            Frame();
        }
        ui.Layout();
        const Rect r = Widget(name).ReferenceRect();
        // Widget rectangles are in the layout's reference units, while pointer events are in
        // screen pixels.
        const Vec2 centre = ui.ReferenceToScreen({r.x + r.w / 2.0f, r.y + r.h / 2.0f});
        // Press and release go in separate frames, as with a real finger.
        Frame([&] { input.PointerDown(0, centre); });
        Frame([&] { input.PointerUp(0, centre); });
    }

    /// The information lines shown, as "title=amount", in order.
    std::vector<std::string> InfoLines() {
        std::vector<std::string> lines;
        for (const auto& child : Widget("_infoLineList").Object().Children()) {
            // Lines are kept for reuse, so a hidden one may still hold the text of an earlier
            // object.
            if (!child->IsActiveSelf()) {
                continue;
            }
            auto text = [&](const char* name) {
                return child->FindChild(name)->GetComponent<Engine::UiText>()->Text();
            };
            lines.push_back(text("_txtTitle") + "=" + text("_txtAmount"));
        }
        return lines;
    }
    /// The stone works described and housing frogs, as a cottage is: 2 at its level 1, 4 at 2.
    Mirewick::SO_BuildingUniqueFunctionData_ResidentHouse house;
    void MakeStoneAHouse() {
        content.stone.Description = "A home for frogs.";
        // Indexed by level, with entry 0 unused: the stone works stands at level 1, so it houses
        // 2, and 4 after an upgrade.
        house._amountUpgradePerLevel = {0, 2, 4};
        stone->SetUniqueEffect(&house);
    }
    // Counts hidden lines as well, which tells reuse from making new ones.
    std::size_t InfoLinesMade() { return Widget("_infoLineList").Object().Children().size(); }

    // Reads only the rows in use, in slot order.
    std::vector<std::string> TimerTexts() {
        std::vector<std::string> texts;
        for (Mirewick::ListingObjUITimer* timer : panel->InfoTab()->Timers()) {
            texts.push_back(timer->Object()
                                .FindChild("Timer")
                                ->FindChild("TimerText")
                                ->GetComponent<Engine::UiText>()
                                ->Text());
        }
        return texts;
    }
};

// ShownActions reports in this order, so expected lists have to follow it too.
const std::vector<std::string> ACTION_BUTTONS = {"_modifyButton", "_upgradeButton", "_destroyButton",
                                                 "_renameTownButton"};

std::vector<std::string> ShownActions(PanelFixture& f) {
    std::vector<std::string> shown;
    for (const std::string& name : ACTION_BUTTONS) {
        if (f.Shown(name)) {
            shown.push_back(name);
        }
    }
    return shown;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(PanelFixture, TappingABuildingOpensThePanelWithItsPictureNameAndLevel) {
    EXPECT_FALSE(Shown("ObjectInfoPanel"));
    cafe->OnPlayerClick();

    EXPECT_TRUE(panel->IsPanelShowing());
    EXPECT_TRUE(Shown("ObjectInfoPanel"));
    EXPECT_TRUE(Shown("_objectInfoTabUI"));
    EXPECT_EQ(TextOf("_titleText"), "Lily Cafe");
    EXPECT_EQ(TextOf("_levelText"), "Lv.2");
    EXPECT_EQ(TextOf("_valueText"), "Building");
    EXPECT_FALSE(Shown("_pebblesAmountText"));
    EXPECT_FALSE(Shown("_timerText"));
    const auto& icon = *ui.Find<Engine::UiImage>("_imgIcon");
    EXPECT_EQ(icon.GetSprite().path, "buildings/Cafe_2.svg");
    const Vec2 size = icon.Layout().size;
    EXPECT_LE(size.x, PanelObjectInfo::IconMaxSize.x + 0.01f);
    EXPECT_LE(size.y, PanelObjectInfo::IconMaxSize.y + 0.01f);
    // One side reaching the minimum is enough: a picture that keeps its shape may stay narrower or
    // lower than the box on the other side.
    EXPECT_TRUE(size.x >= PanelObjectInfo::IconMinSize.x - 0.01f ||
                size.y >= PanelObjectInfo::IconMinSize.y - 0.01f);
    EXPECT_EQ(ShownActions(*this),
              (std::vector<std::string>{"_modifyButton", "_upgradeButton", "_destroyButton"}));
    EXPECT_TRUE(TabOf("_infoPanelButtonTab").IsOn());
    // The café has no crafting, bank or food cart, so only the information tab is offered.
    for (const char* tab : {"_craftingButtonTab", "_bankDepositButtonTab", "_foodcartButtonTab"}) {
        EXPECT_FALSE(Shown(tab)) << tab;
    }
    EXPECT_EQ(announced, (std::vector<bool>{true}));
}

// A house-like building: its description and what its special effect gives at its level.
TEST_F(PanelFixture, ABuildingTellsWhatItIsForAndWhatItsEffectGives) {
    MakeStoneAHouse();

    stone->OnPlayerClick();
    EXPECT_TRUE(Shown("_descriptionText"));
    EXPECT_EQ(TextOf("_descriptionText"), "A home for frogs.");
    // The second line looks one level ahead, to entry 2 of the house's table.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Frogs living here=2", "After an upgrade=4"}));
    EXPECT_EQ(TextOf("_valueText"), "Building") << "the value line stays as it was";
}

TEST_F(PanelFixture, DescriptionAndLinesGoWithTheObjectThatGaveThem) {
    MakeStoneAHouse();

    stone->OnPlayerClick();
    panel->ClosePanel();
    cafe->OnPlayerClick();
    EXPECT_FALSE(Shown("_descriptionText")) << "the café has no description";
    EXPECT_TRUE(InfoLines().empty());
    panel->ClosePanel();

    // Opening the house again reuses its lines instead of making more.
    stone->OnPlayerClick();
    EXPECT_EQ(InfoLines().size(), 2u);
    // Two lines in total after two openings of the house; four would mean the second opening made
    // its own.
    EXPECT_EQ(InfoLinesMade(), 2u);
}

TEST_F(PanelFixture, AFeatureTabUpBelowTheInformationTakesTheRoomOfTheDescription) {
    content.stone.Description = "A home for frogs.";
    stone->OnPlayerClick();
    EXPECT_TRUE(Shown("_descriptionText"));
    // Called directly, as the stone works has no crafting tab to press. Going back to the
    // information must bring the description back without opening the panel again.
    panel->OpenCraftingPanel();
    EXPECT_FALSE(Shown("_descriptionText"));
    panel->OpenInfoPanel();
    EXPECT_TRUE(Shown("_descriptionText"));
}

TEST_F(PanelFixture, OpeningPopsTheBoard) {
    auto* pop = Widget("ObjectInfoBoard").Object().GetComponent<Mirewick::TweenAnimationPanel>();
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(pop->IsAnimating());
    stone->OnPlayerClick();
    EXPECT_TRUE(pop->IsAnimating());
    // Sixty frames are one second, by which time the pop has to be over.
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_FALSE(pop->IsAnimating());
}

TEST_F(PanelFixture, ADecorationGetsMoveAndRemoveButNoUpgrade) {
    mushroom->OnPlayerClick();

    EXPECT_TRUE(Shown("ObjectInfoPanel"));
    EXPECT_EQ(TextOf("_titleText"), "Toadstool");
    EXPECT_EQ(TextOf("_levelText"), "15");
    EXPECT_EQ(TextOf("_valueText"), "Decoration");
    // The bare number under the name is explained.
    EXPECT_EQ(TextOf("_descriptionText"), MapDecoration::DECORATION_DESCRIPTION);
    EXPECT_TRUE(InfoLines().empty());
    EXPECT_EQ(ui.Find<Engine::UiImage>("_imgIcon")->GetSprite().path, "decorations/Mushroom.svg");
    EXPECT_EQ(ShownActions(*this), (std::vector<std::string>{"_modifyButton", "_destroyButton"}));
}

TEST_F(PanelFixture, ABuildingTapThatCollectsIncomeLeavesThePanelShut) {
    auto& indicator = scene.CreateObject("Indicator").AddComponent<FakeIncomeIndicator>();
    // With income waiting, the tap goes to collecting it. The panel must not even flash open, so
    // no open or close may be announced.
    indicator.collectable = true;
    cafe->SetIdleIncome(&indicator, {});
    cafe->OnPlayerClick();
    EXPECT_FALSE(panel->IsPanelShowing());
    EXPECT_TRUE(announced.empty());
}

// ---------------------------------------------------------------------------------------------
// Action buttons

namespace {

struct ActionCase {
    // Either "cafe" or "mushroom"; the helpers below take any other name for the mushroom.
    const char* object;
    const char* button;
    const char* channel;
};

// The printed form also names each case in the test run, and GoogleTest needs those names to
// differ, so all three fields go into it.
[[maybe_unused]] void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << "object " << ::testing::PrintToString(c.object) << ", button "
        << ::testing::PrintToString(c.button) << ", channel " << ::testing::PrintToString(c.channel);
}

struct PanelActions : PanelFixture, ::testing::WithParamInterface<ActionCase> {
    // Returns an untyped pointer because the two objects have different types; only the address is
    // compared.
    void* ObjectNamed(const std::string& name) {
        if (name == "cafe") {
            return cafe;
        }
        return mushroom;
    }
    void Tap(const std::string& name) {
        if (name == "cafe") {
            cafe->OnPlayerClick();
        } else {
            mushroom->OnPlayerClick();
        }
    }
};

}  // namespace

TEST_P(PanelActions, EachButtonClosesThePanelThenAsksForItsEdit) {
    const ActionCase& c = GetParam();
    Tap(c.object);
    ASSERT_TRUE(ButtonOf(c.button).Click());

    EXPECT_FALSE(panel->IsPanelShowing());
    EXPECT_FALSE(Shown("ObjectInfoPanel"));
    // Exactly one request: the right channel, the right object and nothing besides.
    ASSERT_EQ(requests, (std::vector<EditRequest>{{c.channel, ObjectNamed(c.object)}}));
    // The builder hears of the edit with the panel already shut, so edit mode is not blocked.
    EXPECT_FALSE(requests[0].panelOpen);
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
}

// No case pairs the mushroom with the upgrade button, since a decoration does not show one.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PanelActions,
    ::testing::Values(ActionCase{"cafe", "_modifyButton", "SetMapBuildingToModify"},
                      ActionCase{"cafe", "_upgradeButton", "SetBuildingToUpgrade"},
                      ActionCase{"cafe", "_destroyButton", "SetBuildingToDestroy"},
                      ActionCase{"mushroom", "_modifyButton", "SetMapDecorationToModify"},
                      ActionCase{"mushroom", "_destroyButton", "SetDecorationToDestroy"}),
    CaseNames::ByPrintedForm());

TEST_F(PanelFixture, TheMoveButtonWorksWithARealTap) {
    cafe->OnPlayerClick();
    // Goes through layout, hit testing and pointer events, where the cases above call the button
    // directly. It would catch something invisible lying over the button.
    TapOn("_modifyButton");
    EXPECT_EQ(requests, (std::vector<EditRequest>{{"SetMapBuildingToModify", cafe}}));
    EXPECT_FALSE(Shown("ObjectInfoPanel"));
}

TEST_F(PanelFixture, ASecondOpeningRebindsTheButtonsToTheNewObject) {
    cafe->OnPlayerClick();
    ASSERT_TRUE(ButtonOf("_closeObjectInfoButton").Click());
    stone->OnPlayerClick();
    ASSERT_TRUE(ButtonOf("_destroyButton").Click());
    // A single entry shows that the café's action was replaced and not added to; otherwise the
    // press would have asked for the café as well.
    EXPECT_EQ(requests, (std::vector<EditRequest>{{"SetBuildingToDestroy", stone}}));

    // From a building to a decoration: the building's move and remove are gone as well.
    requests.clear();
    cafe->OnPlayerClick();
    ASSERT_TRUE(ButtonOf("_closeObjectInfoButton").Click());
    mushroom->OnPlayerClick();
    EXPECT_FALSE(Shown("_upgradeButton"));
    ASSERT_TRUE(ButtonOf("_modifyButton").Click());
    // Pressing a button closes the panel, so it has to be opened again for the second press.
    mushroom->OnPlayerClick();
    ASSERT_TRUE(ButtonOf("_destroyButton").Click());
    EXPECT_EQ(requests, (std::vector<EditRequest>{{"SetMapDecorationToModify", mushroom},
                                                  {"SetDecorationToDestroy", mushroom}}));
}

TEST_F(PanelFixture, AnObjectGoneWhileItsPanelShowsIsNotHandedOn) {
    cafe->OnPlayerClick();
    // The panel still refers to the café here. It has to notice by itself that the object is gone,
    // since nothing tells it to close.
    cafe->Object().Destroy();
    Frame();  // freed at the end of the frame, with the panel still open
    Engine::LogCapture log;
    ASSERT_TRUE(ButtonOf("_destroyButton").Click());
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(panel->IsPanelShowing());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "The object of the info panel is gone"));
    // The building has been freed, so the fixture must not keep a pointer to it.
    cafe = nullptr;
}

TEST_F(PanelFixture, AHiddenButtonCannotBePressed) {
    mushroom->OnPlayerClick();
    EXPECT_FALSE(ButtonOf("_upgradeButton").Click());
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(panel->IsPanelShowing());
}

// ---------------------------------------------------------------------------------------------
// Closing

TEST_F(PanelFixture, ClosingHidesThePanelItsButtonsAndTabsAndSaysSo) {
    cafe->OnPlayerClick();
    // Switches on what a plain café leaves off, so that closing has something to hide.
    panel->SetTimerText("02 : 10");
    panel->SetRenameTownButton(true, [] {});
    // As a feature would show its tab.
    Widget("_bankDepositButtonTab").Object().SetActive(true);
    ASSERT_TRUE(Shown("_timerText"));

    TapOn("_closeObjectInfoButton");

    EXPECT_FALSE(panel->IsPanelShowing());
    // Asks for each piece's own state. Shown would be false for all of them as soon as the panel
    // around them is hidden, even if a button stayed on and came back with the next object.
    EXPECT_FALSE(Widget("ObjectInfoPanel").Object().IsActiveSelf());
    EXPECT_FALSE(Widget("_timerText").Object().IsActiveSelf());
    for (const std::string& name : ACTION_BUTTONS) {
        EXPECT_FALSE(Widget(name).Object().IsActiveSelf()) << name;
    }
    EXPECT_FALSE(Widget("_bankDepositButtonTab").Object().IsActiveSelf());
    EXPECT_FALSE(TabOf("_infoPanelButtonTab").IsOn());
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    EXPECT_TRUE(requests.empty());
}

TEST_F(PanelFixture, AnObjectThatShowsFewerButtonsThanTheLastLeavesTheRestHidden) {
    cafe->OnPlayerClick();
    // The mushroom has no say over the rename button, so it would stay in view if closing did not
    // clear it.
    panel->SetRenameTownButton(true, [] {});
    panel->ClosePanel();
    mushroom->OnPlayerClick();
    EXPECT_EQ(ShownActions(*this), (std::vector<std::string>{"_modifyButton", "_destroyButton"}));
}

// ---------------------------------------------------------------------------------------------
// Lines filled by objects

TEST_F(PanelFixture, TheValueLineShowsPebblesOnlyWhenGiven) {
    cafe->OnPlayerClick();
    struct Case {
        float pebbles;
        const char* text;
    };
    // Amounts carry only the decimals they need: 40.0 reads "40" and 0.25 keeps both places.
    for (const Case& c :
         {Case{12.5f, "12.5"}, Case{40.0f, "40"}, Case{0.25f, "0.25"}, Case{1500.0f, "1500"}}) {
        SCOPED_TRACE(c.text);
        panel->SetValue("Income", c.pebbles);
        EXPECT_EQ(TextOf("_valueText"), "Income");
        EXPECT_TRUE(Shown("_pebblesAmountText"));
        EXPECT_EQ(TextOf("_pebblesAmountText"), c.text);
    }
    // Leaving out the amount must hide the number from the last call, or the 1500 would stand
    // beside "Building".
    panel->SetValue("Building");
    EXPECT_FALSE(Shown("_pebblesAmountText"));
}

TEST_F(PanelFixture, TheRenameButtonCanBePressedOnlyWhenTheRenameIsAvailable) {
    int renames = 0;
    cafe->OnPlayerClick();
    panel->SetRenameTownButton(false, [&] { ++renames; });
    EXPECT_TRUE(Shown("_renameTownButton"));
    // Shown but not pressable: the click is refused, the action does not run and the panel stays
    // open.
    EXPECT_FALSE(ButtonOf("_renameTownButton").Click());
    EXPECT_EQ(renames, 0);
    EXPECT_TRUE(panel->IsPanelShowing());

    panel->SetRenameTownButton(true, [&] { ++renames; });
    ASSERT_TRUE(ButtonOf("_renameTownButton").Click());
    EXPECT_EQ(renames, 1);
    EXPECT_FALSE(panel->IsPanelShowing());

    // An unavailable rename after an available one does not keep the old action.
    cafe->OnPlayerClick();
    panel->SetRenameTownButton(false, nullptr);
    // Enabled by force, because a disabled button would refuse the click and hide an action left
    // over from before. The count has to stay at 1.
    ButtonOf("_renameTownButton").SetInteractable(true);
    ButtonOf("_renameTownButton").Click();
    EXPECT_EQ(renames, 1);
}

// ---------------------------------------------------------------------------------------------
// Visitor timers

TEST_F(PanelFixture, AFacilityShowsOneTimerPerVisitorSlotAndDotsForEmptyOnes) {
    auto& indicator = scene.CreateObject("Indicator").AddComponent<TimerIndicator>();
    indicator.capacity = 3;
    indicator.slots.assign(3, false);
    // At runtime 100 the first visit has 130 - 100 = 30 seconds to go. The second slot is empty,
    // and the third visit ends this very second, which reads as empty too.
    indicator.visitEnds = {130.0f, 0.0f, 100.0f};
    indicator.frogs = {Engine::Sprite("frogs/a.svg"), Engine::Sprite("frogs/b.svg"),
                       Engine::Sprite("frogs/c.svg")};
    cafe->SetIdleIncome(&indicator, {});
    clock.runtime = 100;

    cafe->OnPlayerClick();

    EXPECT_TRUE(Shown("_idleListUI"));
    ASSERT_EQ(panel->InfoTab()->Timers().size(), 3u);
    EXPECT_EQ(TimerTexts(), (std::vector<std::string>{"00 : 30", "...", "..."}));
    std::vector<std::string> icons;
    for (Mirewick::ListingObjUITimer* timer : panel->InfoTab()->Timers()) {
        icons.push_back(timer->Object().GetComponent<Mirewick::ListingObjUI>()->Icon()->GetSprite().path);
        EXPECT_TRUE(timer->Object().IsActiveSelf());
    }
    // An empty slot keeps its row and its frog picture; only the time turns into dots.
    EXPECT_EQ(icons, (std::vector<std::string>{"frogs/a.svg", "frogs/b.svg", "frogs/c.svg"}));
}

TEST_F(PanelFixture, VisitorTimersFollowTheTickAndTheFacilitysLiveSlots) {
    auto& indicator = scene.CreateObject("Indicator").AddComponent<TimerIndicator>();
    indicator.capacity = 2;
    indicator.slots.assign(2, false);
    indicator.visitEnds = {130.0f, 0.0f};
    cafe->SetIdleIncome(&indicator, {});
    clock.runtime = 100;
    cafe->OnPlayerClick();

    struct Step {
        int second;
        std::vector<float> visitEnds;
        std::vector<std::string> shown;
    };
    // Each time shown is the visit's end less the tick's second: 171 - 111 = 60 reads "01 : 00",
    // and 171 - 130 = 41 reads "00 : 41". At 130 the first visit has nothing left and turns to
    // dots.
    const std::vector<Step> steps = {
        {110, {130.0f, 0.0f}, {"00 : 20", "..."}},
        // A frog arrives in the empty slot while the panel is open.
        {111, {130.0f, 171.0f}, {"00 : 19", "01 : 00"}},
        {130, {130.0f, 171.0f}, {"...", "00 : 41"}},
        // The first slot takes the next frog: its row counts down the new visit.
        {140, {200.0f, 171.0f}, {"01 : 00", "00 : 31"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.second);
        indicator.visitEnds = s.visitEnds;
        // The second comes with the event; the fake clock stays at 100 throughout, so the rows
        // have to count from the value they are sent.
        StaticEventsManager::OnOneSecondRuntime.Invoke(s.second);
        EXPECT_EQ(TimerTexts(), s.shown);
    }

    // Closed, the rows stop following the tick and their list is hidden.
    panel->ClosePanel();
    // Rows still listening would now read "00 : 50" and "00 : 21".
    StaticEventsManager::OnOneSecondRuntime.Invoke(150);
    EXPECT_EQ(TimerTexts(), (std::vector<std::string>{"01 : 00", "00 : 31"}));
    EXPECT_FALSE(Widget("_idleListUI").Object().IsActiveSelf());
}

TEST_F(PanelFixture, TimerRowsAreReusedFromOneFacilityToTheNext) {
    auto& indicator = scene.CreateObject("Indicator").AddComponent<TimerIndicator>();
    indicator.capacity = 3;
    indicator.slots.assign(3, false);
    indicator.visitEnds = {0.0f, 0.0f, 0.0f};
    cafe->SetIdleIncome(&indicator, {});
    cafe->OnPlayerClick();
    panel->ClosePanel();

    auto& small = scene.CreateObject("SmallIndicator").AddComponent<TimerIndicator>();
    small.capacity = 1;
    small.slots.assign(1, false);
    small.visitEnds = {160.0f};
    stone->SetIdleIncome(&small, {});
    stone->OnPlayerClick();

    EXPECT_EQ(TimerTexts(), (std::vector<std::string>{"01 : 00"}));
    // The three rows made for the café are still there. The smaller facility uses one of them and
    // leaves two hidden, while Timers lists just the one in use.
    EXPECT_EQ(Widget("_idleListUI").Object().Children().size(), 3u);
    int shownRows = 0;
    for (const auto& row : Widget("_idleListUI").Object().Children()) {
        shownRows += row->IsActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shownRows, 1);
}

TEST_F(PanelFixture, APlainBuildingShowsNoTimers) {
    cafe->OnPlayerClick();
    EXPECT_FALSE(Shown("_idleListUI"));
    EXPECT_TRUE(panel->InfoTab()->Timers().empty());
}

// ---------------------------------------------------------------------------------------------
// Tabs

TEST_F(PanelFixture, SwitchingTabsLightsOnlyTheTabShown) {
    cafe->OnPlayerClick();
    ButtonTab& info = TabOf("_infoPanelButtonTab");
    ButtonTab& crafting = TabOf("_craftingButtonTab");
    // Yellow marks the tab that is on and blue the one that is off; opening another tab has to
    // change the picture back.
    EXPECT_EQ(ButtonOf("_infoPanelButtonTab").GetSprite().path, "ui/button_yellow.svg");

    panel->OpenCraftingPanel();
    EXPECT_FALSE(info.IsOn());
    EXPECT_TRUE(crafting.IsOn());
    EXPECT_EQ(panel->LastButtonTabOppened(), &crafting);
    EXPECT_FALSE(Shown("_objectInfoTabUI"));
    EXPECT_EQ(ButtonOf("_infoPanelButtonTab").GetSprite().path, "ui/button_blue.svg");

    TapOn("_infoPanelButtonTab");
    EXPECT_TRUE(info.IsOn());
    EXPECT_FALSE(crafting.IsOn());
    EXPECT_TRUE(Shown("_objectInfoTabUI"));
    // One click sound for the one tap. Opening the crafting tab from code made none.
    EXPECT_EQ(sounds, (std::vector<const Mirewick::SO_ID*>{&tabSound}));
}

TEST_F(PanelFixture, ButtonTabLooksChangeOnlyWhereTheirTransitionIsOn) {
    Engine::SceneObject& o = scene.CreateObject("Tab");
    auto& border = o.AddComponent<Engine::UiButton>(Engine::Sprite("border_off.svg"));
    auto& icon = o.CreateChild("Icon").AddComponent<Engine::UiImage>(Engine::Sprite("icon_fixed.svg"));
    auto& title = o.CreateChild("Title").AddComponent<Engine::UiText>("Tab");
    ButtonTab::Authored a;
    a.isBorderTransition = true;
    a.tabBorderImage = &border;
    a.tabBorderOn = Engine::Sprite("border_on.svg");
    a.tabBorderOff = Engine::Sprite("border_off.svg");
    // The icon has both pictures set but its transition is off, so it must keep icon_fixed.svg
    // whichever way the tab is switched.
    a.isIconTransition = false;
    a.iconImage = &icon;
    a.iconOn = Engine::Sprite("icon_on.svg");
    a.iconOff = Engine::Sprite("icon_off.svg");
    a.isTextTransition = true;
    a.titleText = &title;
    a.textColorOn = {1, 0, 0, 1};
    a.textColorOff = {0, 0, 1, 1};
    // The border picture and the button to press are the same widget here.
    a.selfTabButton = &border;
    auto& tab = o.AddComponent<ButtonTab>(a);

    tab.SetActive(true);
    EXPECT_EQ(border.GetSprite().path, "border_on.svg");
    EXPECT_EQ(icon.GetSprite().path, "icon_fixed.svg");
    EXPECT_EQ(title.GetColor(), (Engine::Color{1, 0, 0, 1}));
    tab.SetActive(false);
    EXPECT_EQ(border.GetSprite().path, "border_off.svg");
    EXPECT_EQ(title.GetColor(), (Engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(tab.TabButton(), &border);
}

TEST_F(PanelFixture, AFeatureWithoutAControllerKeepsItsTabHidden) {
    cafe->OnPlayerClick();
    panel->SetCraftingUI(nullptr);
    panel->SetBankDepositUI(nullptr);
    panel->SetFoodcartUI(nullptr);
    // With no crafting controller set there is nothing to collect, and the call must pass without
    // closing the panel.
    panel->CollectCraftingItem();
    for (const char* tab : {"_craftingButtonTab", "_bankDepositButtonTab", "_foodcartButtonTab"}) {
        EXPECT_FALSE(Shown(tab)) << tab;
    }
    EXPECT_TRUE(panel->IsPanelShowing());
}

TEST_F(PanelFixture, APlainBuildingOpenedAfterABankShowsNoBankTab) {
    // A local that is gone when the test ends, while the panel lives on in the fixture.
    Mirewick::World::BankDepositController deposit("Bank-1", 0, 0);
    cafe->OnPlayerClick();
    panel->SetBankDepositUI(&deposit);
    EXPECT_TRUE(Shown("_bankDepositButtonTab"));
    ASSERT_TRUE(ButtonOf("_bankDepositButtonTab").Click());
    EXPECT_TRUE(Shown("_bankTabUI"));
    EXPECT_FALSE(Shown("_objectInfoTabUI"));
    panel->ClosePanel();
    // Closing has to let go of the controller, because the panel does not own it and would
    // otherwise point to a destroyed object.
    EXPECT_EQ(panel->BankTab()->Controller(), nullptr);

    stone->OnPlayerClick();
    EXPECT_FALSE(Shown("_bankDepositButtonTab"));
    EXPECT_FALSE(Shown("_bankTabUI"));
    // The bank tab was the last one up, yet a new object starts on its information.
    EXPECT_TRUE(Shown("_objectInfoTabUI"));
    EXPECT_TRUE(TabOf("_infoPanelButtonTab").IsOn());
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(PanelFixture, TheShownPiecesSitOnTheBoardApartFromEachOther) {
    cafe->OnPlayerClick();
    // Brings the row to all four action buttons, the widest it gets.
    panel->SetRenameTownButton(true, [] {});
    // Lets the opening pop finish, as the rectangles would still be changing during it.
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    ui.Layout();
    auto rect = [&](const std::string& name) { return Widget(name).ReferenceRect(); };
    // Half a unit of slack on each side absorbs rounding in the layout.
    auto inside = [](Rect a, Rect b) {
        return a.x >= b.x - 0.5f && a.y >= b.y - 0.5f && a.x + a.w <= b.x + b.w + 0.5f &&
               a.y + a.h <= b.y + b.h + 0.5f;
    };
    // Strict comparisons, so pieces that merely touch at an edge do not count as overlapping.
    auto overlap = [](Rect a, Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    const Rect board = rect("ObjectInfoBoard");
    const Rect screen{0, 0, ui.CanvasSize().x, ui.CanvasSize().y};
    EXPECT_TRUE(inside(board, screen));
    const std::vector<std::string> pieces = {"ObjectInfoIconFrame", "_titleText",       "_levelText",
                                             "_valueText",          "_modifyButton",    "_upgradeButton",
                                             "_destroyButton",      "_renameTownButton"};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(inside(rect(pieces[i]), board)) << pieces[i];
        // Starting at i + 1 checks each pair once and keeps a piece from being compared with
        // itself.
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_FALSE(overlap(rect(pieces[i]), rect(pieces[j]))) << pieces[i] << " and " << pieces[j];
        }
    }
    EXPECT_FALSE(overlap(rect("_closeObjectInfoButton"), rect("_infoPanelButtonTab")));
    // The buttons shown are centred under the board's middle.
    const float left = rect("_modifyButton").x - board.x;
    // The rename button is the rightmost of the four, so the gap to its right has to match the gap
    // to the left of the move button, within one unit.
    const Rect last = rect("_renameTownButton");
    const float right = board.x + board.w - (last.x + last.w);
    EXPECT_NEAR(left, right, 1.0f);
}
