#pragma once

// A small catalogue for the shop tests (a cheap and a dear building, a decoration, a pond) and
// slot templates made of plain widgets, named so that tests can read what each slot shows.

#include <memory>
#include <string>

#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_DecorationGeneralData.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ponds/SO_PondID.h"
#include "ponds/SO_PondTilesData.h"
#include "shop/GridShopSlot.h"
#include "shop/ItemShopSlot.h"
#include "shop/ListingObjUI.h"
#include "shop/SO_GridShopItem.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"

namespace ShopTest {

using Mirewick::PaymentCurrency;
using Currency = PaymentCurrency::Currency_ID;

inline PaymentCurrency P(std::int32_t price) {
    return {Currency::Pebbles, price};
}
inline PaymentCurrency S(std::int32_t price) {
    return {Currency::ShinyPebbles, price};
}

/// A building variant with one level at the given price.
struct Building {
    Mirewick::SO_BuildingID id;
    Mirewick::SO_BuildingGeneralData data;
    Building(const std::string& variant, const std::string& name, std::vector<PaymentCurrency> price)
        : id(variant, name) {
        data.VariantID = &id;
        data.DataPerLevels.resize(1);
        data.DataPerLevels[0].Level = 1;
        data.DataPerLevels[0].Prices = std::move(price);
        data.DataPerLevels[0].BuildingIcon = "buildings/" + variant + "_1.svg";
    }
    Building(const Building&) = delete;
    Mirewick::SO_GridShopItem Item() const {
        return Mirewick::SO_GridShopItem::ForBuilding(data, {256, 352});
    }
};

struct Decoration {
    Mirewick::SO_DecorationID id;
    Mirewick::SO_DecorationGeneralData data;
    Decoration(const std::string& variant, const std::string& name, std::vector<PaymentCurrency> price)
        : id(variant, name) {
        data.VariantID = &id;
        data.Icon = "decorations/" + variant + ".svg";
        data.Prices = std::move(price);
    }
    Decoration(const Decoration&) = delete;
    Mirewick::SO_GridShopItem Item() const {
        return Mirewick::SO_GridShopItem::ForDecoration(data, {128, 192});
    }
};

struct Pond {
    Mirewick::SO_PondID id;
    Mirewick::SO_PondTilesData data;
    Pond(const std::string& variant, const std::string& name, std::vector<PaymentCurrency> price)
        : id(variant, name) {
        data.PondID = &id;
        data.TilesRules = Engine::RuleTile::FromMaskSet(variant, "ponds/" + variant);
        data.Prices = std::move(price);
    }
    Pond(const Pond&) = delete;
    Mirewick::SO_GridShopItem Item() const { return Mirewick::SO_GridShopItem::ForPond(data); }
};

/// A price tag: an object with a title label; hidden until the slot shows it.
inline Mirewick::ListingObjUI& Tag(Engine::SceneObject& parent, const std::string& name) {
    Engine::SceneObject& tag = parent.CreateChild(name);
    auto& title = tag.CreateChild(name + "Text").AddComponent<Engine::UiText>();
    auto& listing = tag.AddComponent<Mirewick::ListingObjUI>(&title, nullptr);
    listing.SetActive(false);
    return listing;
}

/// A grid slot whose parts are children named Button, Icon, Name, Left, Price/Pebbles,
/// Price/Shiny, Locked and MaxAmount.
inline Engine::ObjectTemplate GridSlotTemplate() {
    return {"TestGridSlot", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject("GridSlot", parent);
                Mirewick::GridShopSlot::Authored a;
                a.btn = &root.CreateChild("Button").AddComponent<Engine::UiButton>();
                a.imgIcon = &root.CreateChild("Icon").AddComponent<Engine::UiImage>();
                a.txtBuildingName = &root.CreateChild("Name").AddComponent<Engine::UiText>();
                a.txtBuildLeftAmount = &root.CreateChild("Left").AddComponent<Engine::UiText>();
                a.txtBuildLeftAmount->SetVisible(false);
                a.priceParent = &root.CreateChild("Price");
                a.pebblesPriceTag = &Tag(*a.priceParent, "Pebbles");
                a.shinnyPebblesPriceTag = &Tag(*a.priceParent, "Shiny");
                a.lockedGO = &root.CreateChild("Locked");
                a.lockedGO->SetActive(false);
                a.maxAmountGO = &root.CreateChild("MaxAmount");
                a.maxAmountGO->SetActive(false);
                root.AddComponent<Mirewick::GridShopSlot>(a);
                return root;
            }};
}

inline Engine::ObjectTemplate ItemSlotTemplate() {
    return {"TestItemSlot", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject("ItemSlot", parent);
                Mirewick::ItemShopSlot::Authored a;
                a.btnSelectToPurchase = &root.CreateChild("Button").AddComponent<Engine::UiButton>();
                a.imgIcon = &root.CreateChild("Icon").AddComponent<Engine::UiImage>();
                a.itemTitleText = &root.CreateChild("Title").AddComponent<Engine::UiText>();
                a.pebblesPriceTag = &Tag(root, "Pebbles");
                a.shinnyPebblesPriceTag = &Tag(root, "Shiny");
                root.AddComponent<Mirewick::ItemShopSlot>(a);
                return root;
            }};
}

/// What a grid slot shows, read back from its widgets.
struct SlotView {
    std::string name;
    std::string left;     // empty while hidden
    std::string pebbles;  // empty while hidden
    std::string shiny;
    bool pressable = false;
    bool locked = false;
    /// The "Max Amount" badge shows.
    bool maxAmount = false;

    /// Whether `part` shows when the slot does (the list may be hidden with its tab).
    static bool ShownInSlot(const Engine::SceneObject* part, const Engine::SceneObject& slot) {
        for (; part && part != &slot; part = part->Parent()) {
            if (!part->IsActiveSelf()) {
                return false;
            }
        }
        return part != nullptr;
    }

    explicit SlotView(const Mirewick::GridShopSlot& slot) {
        Engine::SceneObject& o = slot.Object();
        auto text = [&](const std::string& child) -> std::string {
            Engine::SceneObject* found = o.FindInTree(child);
            auto* label = found ? found->GetComponent<Engine::UiText>() : nullptr;
            return label && ShownInSlot(found, o) ? label->Text() : std::string();
        };
        name = text("Name");
        left = text("Left");
        pebbles = text("PebblesText");
        shiny = text("ShinyText");
        // A locked card takes the press only to say why: it is not pressable for buying.
        pressable = slot.IsPurchasable();
        locked = o.FindChild("Locked")->IsActiveSelf();
        maxAmount = o.FindChild("MaxAmount")->IsActiveSelf();
    }
};

}  // namespace ShopTest
