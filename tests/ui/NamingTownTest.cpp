/*
 * Exercises the naming panel through its controls: text is typed into the field, a button or Enter
 * confirms it, and the fixture records what comes out on the event channels. The fixture also
 * answers each OnChangeWorldName with SetWorldName, so a panel opened again has the accepted name
 * to show. A separate table test puts names straight to RefusalOf, with no scene.
 */
#include "ui/NamingTown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"
#include "ui/PromptViews.h"

namespace Mirewick {
namespace {

/// The naming panel as the scene assembly makes it, joined to its channels; names are typed
/// into its field as a player types them.
struct NamingTownFixture : ::testing::Test {
    void SetUp() override {
        // The channels are initialized before the panel or the fixture joins them.
        StaticEventsManager::Initialize();
        refs = PromptViews::BuildNamingTown(t.scene.CreateObject("Canvas"));
        refs.sfxOnConfirmName = &sound;
        naming = &t.scene.CreateObject("NamingTown").AddComponent<NamingTown>(refs);
        t.Frame();
        naming->Initialize();
        subs.push_back(StaticEventsManager::OnChangeWorldName.Subscribe([this](const std::string& n) {
            names.push_back(n);
            // The player data saves it and answers, as it does in the game.
            StaticEventsManager::SetWorldName.Invoke(n);
        }));
        subs.push_back(
            StaticEventsManager::OnPanelActiveStateChange.Subscribe([this](bool s) { panel.push_back(s); }));
        subs.push_back(
            StaticEventsManager::PlaySoundEffect.Subscribe([this](const SO_ID* s) { sounds.push_back(s); }));
    }
    void Type(const std::string& text) {
        // Focus comes first, so that the text added to the next frame's input reaches this field.
        // Going through the input, and not SetText, puts the field's length limit to work as it
        // would for a player.
        refs.inputField->Focus();
        t.Frame([&] { t.input.AddText(text); });
    }
    void Clear() { refs.inputField->SetText(""); }
    bool Shown() const { return refs.ui->IsActiveSelf(); }
    // Gives an empty string while the refusal's object is inactive, so a message left in a hidden
    // object does not count as shown.
    std::string Refusal() const {
        return refs.refusalText->Object().IsActiveSelf() ? refs.refusalText->Text() : std::string();
    }

    EngineTest::UiTestScene t;
    SO_ID sound{"Confirm"};
    NamingTown::References refs;
    NamingTown* naming = nullptr;
    std::vector<std::string> names;
    std::vector<bool> panel;
    std::vector<const SO_ID*> sounds;
    // Declared last, so the handles are destroyed first, before the vectors that the subscribed
    // lambdas write to.
    std::vector<Engine::Subscription> subs;
};

TEST_F(NamingTownFixture, OpensPrefilledAndConfirmsTheNameAsTyped) {
    StaticEventsManager::SetWorldName.Invoke("Lilyford");
    StaticEventsManager::NamingTown.Invoke();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(refs.inputField->Text(), "Lilyford");
    EXPECT_EQ(panel, std::vector<bool>{true});

    // The same name again still counts as a choice.
    refs.confirmButton->Click();
    EXPECT_EQ(names, std::vector<std::string>{"Lilyford"});
    EXPECT_FALSE(Shown());
    EXPECT_EQ(sounds, std::vector<const SO_ID*>{&sound});

    StaticEventsManager::NamingTown.Invoke();
    // The reopened field holds Lilyford again, so it is emptied before another name is typed.
    Clear();
    Type("  Mossy Bottom ");
    refs.confirmButton->Click();
    EXPECT_EQ(names.back(), "  Mossy Bottom ") << "no trimming";
    EXPECT_EQ(naming->WorldName(), "  Mossy Bottom ");
    StaticEventsManager::NamingTown.Invoke();
    EXPECT_EQ(refs.inputField->Text(), "  Mossy Bottom ");
}

TEST_F(NamingTownFixture, ATownWithoutANameCannotLeaveThePanelWithoutOne) {
    // No name has been announced in this test, so the panel opens with none to fall back on and
    // offers no close button.
    StaticEventsManager::NamingTown.Invoke();
    EXPECT_FALSE(refs.closeButton->Object().IsActiveSelf()) << "the opening waits for a name";
    Type("Bogwell");
    refs.confirmButton->Click();
    ASSERT_FALSE(Shown());

    // A rename may be given up.
    StaticEventsManager::NamingTown.Invoke();
    EXPECT_TRUE(refs.closeButton->Object().IsActiveSelf());
    refs.closeButton->Click();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(names, std::vector<std::string>{"Bogwell"});
}

TEST_F(NamingTownFixture, RefusedNamesSayWhyAndChangeNothing) {
    StaticEventsManager::NamingTown.Invoke();
    // The field is still empty here. The refused click leaves the panel open and sends out neither
    // a name nor a sound.
    refs.confirmButton->Click();
    EXPECT_EQ(Refusal(), NamingTown::EMPTY_NAME_MESSAGE);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(sounds.empty());

    // The field holds at most the longest name; a longer one typed is cut there and accepted.
    Type(std::string(40, 'r'));
    EXPECT_EQ(refs.inputField->Text().size(), NamingTown::MAX_TOWN_NAME_LENGTH);
    refs.confirmButton->Click();
    EXPECT_EQ(names.size(), 1u);

    // Reopening clears the earlier refusal.
    StaticEventsManager::NamingTown.Invoke();
    EXPECT_EQ(Refusal(), "");
}

TEST_F(NamingTownFixture, ASingleSpaceIsAName) {
    StaticEventsManager::NamingTown.Invoke();
    Type(" ");
    // Enter confirms here in place of the button.
    t.Frame([&] { t.input.PressKey(Engine::Input::Key::Enter); });
    EXPECT_EQ(names, std::vector<std::string>{" "});
    EXPECT_FALSE(Shown());
}

TEST(NamingTownRules, WhatANameMayHold) {
    struct Case {
        std::string name;
        const char* refusal;  // null when accepted
    };
    // The limit lies between 24 characters, accepted, and 25, refused; typing cannot reach the
    // long-name message because the field cuts first. Control characters are refused, and so are
    // bytes that do not form valid UTF-8, such as a lead byte with nothing after it. Letters
    // outside ASCII pass when they are properly encoded.
    for (const Case& c : std::vector<Case>{{"", NamingTown::EMPTY_NAME_MESSAGE},
                                           {" ", nullptr},
                                           {"Frogmore-on-Mire", nullptr},
                                           {"Étang des Grenouilles", nullptr},
                                           {"蛙の町", nullptr},
                                           {std::string(24, 'a'), nullptr},
                                           {std::string(25, 'a'), NamingTown::LONG_NAME_MESSAGE},
                                           {"Line\nbreak", NamingTown::BAD_CHARACTER_MESSAGE},
                                           {"Tab\there", NamingTown::BAD_CHARACTER_MESSAGE},
                                           {"Del\x7F", NamingTown::BAD_CHARACTER_MESSAGE},
                                           {"Bad\xC3", NamingTown::BAD_CHARACTER_MESSAGE},
                                           {"Overlong\xC0\xAF", NamingTown::BAD_CHARACTER_MESSAGE},
                                           {"C1\xC2\x85", NamingTown::BAD_CHARACTER_MESSAGE},
                                           {"Surrogate\xED\xA0\x80", NamingTown::BAD_CHARACTER_MESSAGE}}) {
        const auto refusal = NamingTown::RefusalOf(c.name);
        if (c.refusal == nullptr) {
            EXPECT_FALSE(refusal.has_value()) << c.name << ": " << refusal.value_or("");
        } else {
            // An unexpectedly accepted name has no refusal to read; value_or turns it into an
            // empty text, so the mismatch is reported and the loop goes on.
            EXPECT_EQ(refusal.value_or(""), c.refusal) << c.name;
        }
    }
}

}  // namespace
}  // namespace Mirewick
