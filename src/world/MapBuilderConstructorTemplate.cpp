/*
 * Builds the construction site's scene objects in code, wrapped as object templates. Making or
 * registering a template creates no objects; the stored lambdas do that when a scene instantiates
 * it. The site's lambda makes the picture and the bar first, because the components added last
 * take pointers to them. The bar helpers share one layout, measured in units from the bar object's
 * origin, and hand their renderers to the progress bar component, which drives them afterwards.
 */
#include "world/MapBuilderConstructorTemplate.h"

#include <string>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "world/ConstructionSitePicture.h"
#include "world/ConstructorProgressionBar.h"
#include "world/IMapBuilderConstructor.h"
#include "world/MapBuilderConstructor.h"

namespace Mirewick::World {

namespace {

using Bar = ConstructorProgressionBar;

constexpr Engine::Vec2Int BAR_PIXELS{256, 48};
// Kept as the left and right border of the sliced sprite, so the bar's ends hold their shape while
// its middle stretches.
constexpr int BAR_END_PIXELS = 24;
constexpr Engine::Vec2Int GLYPH_PIXELS{32, 48};
// Also the distance between neighbouring glyph slots: 32 pixels at 128 per unit are 0.25 units, so
// glyphs sit edge to edge.
constexpr float GLYPH_WIDTH = 0.25f;
// The bar is centred half a cell right of the anchor's centre: under a two-cell footprint, the
// common size.
constexpr float BAR_CENTRE_X = 0.5f;
constexpr float DIGITS_Y = -0.42f;
constexpr const char* OBJECTS_LAYER = "Objects";

Engine::Sprite Glyph(const std::string& name) {
    return Engine::Sprite("markers/digit_" + name + ".svg", GLYPH_PIXELS);
}

// Frame and fill share this setup, so the same pivot and borders keep the fill aligned with the
// frame at any width.
Engine::Sprite BarSprite(const std::string& path) {
    Engine::Sprite sprite(path, BAR_PIXELS);
    sprite.borders = {BAR_END_PIXELS, BAR_END_PIXELS, 0, 0};
    sprite.pivot = {0.0f, 0.5f};  // grows to the right from the bar's left end
    return sprite;
}

Engine::SpriteRenderer& BarPart(Engine::SceneObject& bar, const std::string& name, const std::string& path,
                                float width, int order) {
    Engine::SceneObject& part = bar.CreateChild(name);
    part.SetLocalPosition({BAR_CENTRE_X - Bar::FULL_PROGRESSION_VALUE / 2.0f, 0.0f, 0.0f});
    auto& renderer = part.AddComponent<Engine::SpriteRenderer>(BarSprite(path));
    renderer.SetDrawMode(Engine::SpriteDrawMode::Sliced);
    renderer.SetSize({width, Bar::FILLED_BAR_HEIGHT});
    renderer.SetSortingLayer(OBJECTS_LAYER);
    renderer.SetOrderInLayer(order);
    return renderer;
}

// Lays seven slots out around the bar's centre. The integer division 7 / 2 gives 3, so slot 3 (the
// colon) sits at x = 0.5, slot 0 at -0.25 and slot 6 at 1.25.
Engine::SpriteRenderer& GlyphPart(Engine::SceneObject& bar, const std::string& name, int slot,
                                  const Engine::Sprite& sprite) {
    constexpr int SLOTS = 7;
    Engine::SceneObject& part = bar.CreateChild(name);
    part.SetLocalPosition({BAR_CENTRE_X + float(slot - SLOTS / 2) * GLYPH_WIDTH, DIGITS_Y, 0.0f});
    auto& renderer = part.AddComponent<Engine::SpriteRenderer>(sprite);
    renderer.SetSortingLayer(OBJECTS_LAYER);
    renderer.SetOrderInLayer(2);
    return renderer;
}

Bar& MakeBar(Engine::SceneObject& site) {
    Engine::SceneObject& bar = site.CreateChild("ConstructorProgressionBar");
    Bar::Authored authored;
    for (int digit = 0; digit < 10; ++digit) {
        authored.numbersSprites[std::size_t(digit)] = Glyph(std::to_string(digit));
    }
    // The order matters: the starting letters below are picked by index, 2 for minutes and 3 for
    // seconds.
    authored.letterSprites = {Glyph("d"), Glyph("h"), Glyph("m"), Glyph("s")};

    BarPart(bar, "Frame", "markers/construction_bar.svg", Bar::FULL_PROGRESSION_VALUE, 0);
    authored.filledBarSprite = &BarPart(bar, "Fill", "markers/construction_bar_fill.svg", 0.0f, 1);
    // The fill starts with zero width and hidden, so an empty bar shows the frame alone.
    authored.filledBarSprite->SetVisible(false);

    const Engine::Sprite& zero = authored.numbersSprites[0];
    authored.firstDivSprite = {&GlyphPart(bar, "FirstTens", 0, zero), &GlyphPart(bar, "FirstOnes", 1, zero)};
    authored.letterRenderers[0] = &GlyphPart(bar, "FirstLetter", 2, authored.letterSprites[2]);
    // The bar component gets no pointer to the colon, so this glyph stays as it is while digits
    // and letters change.
    GlyphPart(bar, "Colon", 3, Glyph("colon"));
    authored.lastDivSprite = {&GlyphPart(bar, "LastTens", 4, zero), &GlyphPart(bar, "LastOnes", 5, zero)};
    authored.letterRenderers[1] = &GlyphPart(bar, "LastLetter", 6, authored.letterSprites[3]);

    return bar.AddComponent<Bar>(authored);
}

}  // namespace

Engine::ObjectTemplate MapBuilderConstructorTemplate::ConstructionGridTemplate() {
    return {"ConstructionGrid",
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& marker = scene.CreateObject("ConstructionGrid", parent);
                auto& dirt = marker.AddComponent<Engine::SpriteRenderer>(Engine::Sprite("ground/path.svg"));
                dirt.SetSortingLayer("Ground");
                dirt.SetOrderInLayer(1);  // over the cell's grass
                return marker;
            }};
}

Engine::ObjectTemplate MapBuilderConstructorTemplate::Make() {
    return Make(Settings{});
}

Engine::ObjectTemplate MapBuilderConstructorTemplate::Make(const Settings& settings) {
    // Settings are captured by value, so the template may outlive the caller's struct; the sound
    // objects they point to must still exist when a site is made.
    return {IMapBuilderConstructor::TEMPLATE_NAME,
            [settings](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& site = scene.CreateObject(IMapBuilderConstructor::TEMPLATE_NAME, parent);

                Engine::SceneObject& pictureObject = site.CreateChild("SitePicture");
                // The renderer starts without a sprite; its pointer goes to the
                // `ConstructionSitePicture` below.
                auto& picture = pictureObject.AddComponent<Engine::SpriteRenderer>();
                picture.SetSortingLayer("Grid");

                MapBuilderConstructor::Authored authored;
                authored.constructionGridTemplate = ConstructionGridTemplate();
                authored.sfxOnShowObjectInfo = settings.sfxOnShowObjectInfo;
                authored.sfxOnSkipTimeButtonClicked = settings.sfxOnSkipTimeButtonClicked;
                authored.constructionProgressionBar = &MakeBar(site);
                site.AddComponent<MapBuilderConstructor>(std::move(authored));
                site.AddComponent<ConstructionSitePicture>(&picture);
                return site;
            }};
}

void MapBuilderConstructorTemplate::Register(Engine::Scene& scene, const Settings& settings) {
    scene.Templates().Register(Make(settings));
}

// Default settings leave both sound pointers null.
void MapBuilderConstructorTemplate::Register(Engine::Scene& scene) {
    Register(scene, Settings{});
}

}  // namespace Mirewick::World
