#pragma once

// Looking panels up by their widgets' stable names, as input scripts do.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace PanelTest {

/// Mixed into a fixture that has a `ui` member (its `Engine::UiSystem`).
template <class Fixture>
struct PanelQueries {
    Engine::UiWidget& Widget(const std::string& name) {
        Engine::UiWidget* w = static_cast<Fixture*>(this)->ui.Find(name);
        if (w == nullptr) {
            throw std::runtime_error("no widget " + name);
        }
        return *w;
    }
    bool Shown(const std::string& name) { return Widget(name).IsVisible(); }
    std::string TextOf(const std::string& name) { return Of<Engine::UiText>(name).Text(); }
    Engine::UiButton& Button(const std::string& name) { return Of<Engine::UiButton>(name); }
    /// A press as a tap gives it; fails the test when the button is hidden or not interactable.
    void Press(const std::string& name) { ASSERT_TRUE(Button(name).Click()) << name; }

    template <class T>
    T& Of(const std::string& name) {
        T* w = dynamic_cast<T*>(&Widget(name));
        if (w == nullptr) {
            throw std::runtime_error("widget " + name + " is of another kind");
        }
        return *w;
    }
};

}  // namespace PanelTest
