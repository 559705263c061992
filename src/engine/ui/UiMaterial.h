#pragma once

#include <map>
#include <string>

namespace Engine {

/// Drawing settings of a widget, as named numeric properties. The painter reads the stencil
/// comparison "_StencilComp" (numbered as graphics APIs number comparisons): `ALWAYS` draws
/// everywhere, `EQUAL` only inside the masks around the widget, `NOT_EQUAL` only outside them.
struct UiMaterial {
    static constexpr const char* STENCIL_COMP = "_StencilComp";
    static constexpr int STENCIL_EQUAL = 3;
    static constexpr int STENCIL_NOT_EQUAL = 6;
    static constexpr int STENCIL_ALWAYS = 8;

    std::map<std::string, float> properties;

    void SetInt(const std::string& name, int value) { properties[name] = float(value); }
    void SetFloat(const std::string& name, float value) { properties[name] = value; }
    bool HasProperty(const std::string& name) const { return properties.count(name) != 0; }
    int GetInt(const std::string& name, int fallback = 0) const {
        auto it = properties.find(name);
        return it == properties.end() ? fallback : int(it->second);
    }
    int StencilComparison() const { return GetInt(STENCIL_COMP, STENCIL_ALWAYS); }
};

}  // namespace Engine
