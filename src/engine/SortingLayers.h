#pragma once

#include <array>
#include <string_view>

namespace Engine {

/// The fixed sorting layers, back to front. Everything drawn in the world names one of them;
/// a later layer always covers an earlier one, whatever the positions.
///
///   "Default"  anything that did not choose (drawn first);
///   "Ground"   terrain: grass, paths, locked land, the world border;
///   "Water"    pond tiles and other tile layers that lie on the ground;
///   "Grid"     placed map objects (buildings, decorations, construction sites), frogs and
///              guests, all sorted among themselves by height on screen;
///   "Objects"  things that stand over the town's objects (cell overlays, markers, bubbles);
///   "Editing"  the object being placed or moved and its footprint markers;
///   "Effects"  floating texts and particles;
///   "UI"       world-space interface elements.
///
/// Screen-space widgets are drawn after the whole world, so they need no layer here.
class SortingLayers {
public:
    static constexpr std::array<std::string_view, 8> NAMES = {"Default", "Ground",  "Water",   "Grid",
                                                              "Objects", "Editing", "Effects", "UI"};
    static constexpr int DEFAULT_INDEX = 0;

    /// Index of a layer name (its place in the back-to-front order), or -1 when unknown.
    static constexpr int IndexOf(std::string_view name) {
        for (std::size_t i = 0; i < NAMES.size(); ++i) {
            if (NAMES[i] == name) {
                return int(i);
            }
        }
        return -1;
    }
    /// Index of a layer name; an unknown name is logged and gives the default layer, so that a
    /// misspelt layer still draws (first) rather than vanishing.
    static int IndexOrDefault(std::string_view name);
    static constexpr int Count() { return int(NAMES.size()); }
    static constexpr std::string_view NameOf(int index) {
        return index >= 0 && index < Count() ? NAMES[std::size_t(index)] : std::string_view{};
    }
};

}  // namespace Engine
