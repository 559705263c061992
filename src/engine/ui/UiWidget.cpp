/*
 * Implements the drawing state passed down the widget tree and the parts of a widget that depend
 * on its scene object and the UiSystem. UiDrawContext takes reference pixels, applies the scale
 * and the opacity, and keeps stacks for opacity, clips and masks, so a push needs its matching pop
 * once the subtree is drawn. UiWidget stores no links to other widgets: parents and children are
 * found by walking the scene objects. A widget that is disabled, destroyed or made
 * non-interactable is reported to the system through Forget.
 */
#include "engine/ui/UiWidget.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

// --- Drawing context ---

UiDrawContext::UiDrawContext(UiPainter& painter, float scale, Rect screenRect)
    : _painter(painter), _scale(scale), _screen(screenRect) {
    // Starts the painter without a clip, to match the still empty _clips.
    _painter.SetClip(std::nullopt);
}

Rect UiDrawContext::ToScreen(Rect r) const {
    return {r.x * _scale, r.y * _scale, r.w * _scale, r.h * _scale};
}

// Combines the innermost pushed clip with an optional extra one without touching the stack.
// Calling it with nullopt afterwards therefore restores the pushed clip, or removes clipping when
// none is pushed.
void UiDrawContext::ApplyClip(std::optional<Rect> extra) {
    std::optional<Rect> clip;
    if (!_clips.empty()) {
        clip = _clips.back();
    }
    if (extra) {
        clip = clip ? Intersect(*clip, *extra) : *extra;
    }
    if (clip) {
        _painter.SetClip(ToScreen(*clip));
    } else {
        _painter.SetClip(std::nullopt);
    }
}

void UiDrawContext::DrawImage(const Sprite* sprite, Rect reference, Color color, bool sliced,
                              const UiMaterial& material) {
    color.a *= _alpha;
    if (color.a <= 0.0f || reference.w <= 0.0f || reference.h <= 0.0f) {
        return;
    }
    auto paint = [&] {
        if (sprite && sprite->IsValid()) {
            _painter.DrawImage(*sprite, ToScreen(reference), color, sliced, _scale);
        } else {
            _painter.FillRect(ToScreen(reference), color);
        }
    };
    const int comparison = material.StencilComparison();
    const std::optional<Rect> mask = CurrentMask();
    // Outside a mask the comparison has nothing to test against, so the picture is drawn whole.
    if (!mask || comparison == UiMaterial::STENCIL_ALWAYS) {
        paint();
        return;
    }
    if (comparison == UiMaterial::STENCIL_EQUAL) {
        ApplyClip(*mask);
        paint();
        ApplyClip(std::nullopt);
        return;
    }
    if (comparison == UiMaterial::STENCIL_NOT_EQUAL) {
        // Everything of the picture but the hole: up to four bands around the mask.
        const Rect m = *mask;
        const Rect r = reference;
        // Both edges are clamped to the picture, so a mask wholly above or below it leaves one
        // band that covers all of it.
        const float top = std::max(r.y, std::min(m.y, r.y + r.h));
        const float bottom = std::min(r.y + r.h, std::max(m.y + m.h, r.y));
        // Each band clips the same full picture, so a sprite is not stretched, and the bands do
        // not overlap, so a translucent one is not blended twice. For a picture {0, 0, 100, 100}
        // and a mask {20, 30, 40, 50}, top is 30 and bottom 80, giving {0, 0, 100, 30}, {0, 80,
        // 100, 20}, {0, 30, 20, 50} and {60, 30, 40, 50}.
        const Rect bands[4] = {
            {r.x, r.y, r.w, top - r.y},
            {r.x, bottom, r.w, r.y + r.h - bottom},
            {r.x, top, std::max(0.0f, std::min(m.x, r.x + r.w) - r.x), bottom - top},
            {std::max(r.x, m.x + m.w), top, std::max(0.0f, r.x + r.w - std::max(r.x, m.x + m.w)),
             bottom - top},
        };
        for (const Rect& band : bands) {
            if (band.w > 0.0f && band.h > 0.0f) {
                ApplyClip(band);
                paint();
            }
        }
        ApplyClip(std::nullopt);
        return;
    }
    paint();
}

void UiDrawContext::DrawText(std::string_view utf8, Vec2 topLeft, const UiTextStyle& style) {
    UiTextStyle s = style;
    s.size *= _scale;
    s.outlineWidth *= _scale;
    s.shadowOffset = s.shadowOffset * _scale;
    s.color.a *= _alpha;
    s.outlineColor.a *= _alpha;
    s.shadowColor.a *= _alpha;
    if (s.color.a <= 0.0f) {
        return;
    }
    _painter.DrawText(utf8, ToScreen(topLeft), s);
}

void UiDrawContext::DrawPixels(const PixelImage& image, Rect reference, Color tint) {
    tint.a *= _alpha;
    if (image.IsEmpty() || tint.a <= 0.0f) {
        return;
    }
    _painter.DrawPixels(image, ToScreen(reference), tint);
}

void UiDrawContext::PushAlpha(float a) {
    // Saves the old product rather than dividing the factor out later, which could not undo a
    // factor of 0.
    _alphas.push_back(_alpha);
    _alpha *= a;
}

void UiDrawContext::PopAlpha() {
    _alpha = _alphas.back();
    _alphas.pop_back();
}

void UiDrawContext::PushClip(Rect reference) {
    _clips.push_back(_clips.empty() ? reference : Intersect(_clips.back(), reference));
    ApplyClip(std::nullopt);
}

void UiDrawContext::PopClip() {
    _clips.pop_back();
    ApplyClip(std::nullopt);
}

void UiDrawContext::PushMask(Rect reference) {
    // Unlike clips, nested masks are not intersected; an inner one replaces the outer until it is
    // popped.
    _masks.push_back(reference);
}

void UiDrawContext::PopMask() {
    _masks.pop_back();
}

std::optional<Rect> UiDrawContext::CurrentMask() const {
    if (_masks.empty()) {
        return std::nullopt;
    }
    return _masks.back();
}

// --- Widget ---

const std::string& UiWidget::WidgetName() const {
    return Object().Name();
}

void UiWidget::SetVisible(bool visible) {
    Object().SetActive(visible);
}

bool UiWidget::IsInteractable() const {
    // One non-interactable ancestor is enough to stop the whole subtree. The flags below it keep
    // their own values, so enabling the ancestor again brings back what each widget had set.
    for (const UiWidget* w = this; w; w = w->ParentWidget()) {
        if (!w->_interactable) {
            return false;
        }
    }
    return true;
}

void UiWidget::SetInteractable(bool interactable) {
    if (_interactable == interactable) {
        return;
    }
    _interactable = interactable;
    if (!interactable) {
        // The system is told first; then OnHidden lets subclasses reset their state as if the
        // widget had been hidden, although it stays visible.
        if (UiSystem* system = System()) {
            system->Forget(*this);
        }
        OnHidden();
    }
}

Rect UiWidget::ScreenRect() const {
    const UiSystem* system = System();
    const float s = system ? system->Scale() : 1.0f;
    return {_rect.x * s, _rect.y * s, _rect.w * s, _rect.h * s};
}

bool UiWidget::HitTest(Vec2 reference) const {
    return _hitRect.Contains(reference);
}

std::optional<Rect> UiWidget::EnclosingMask() const {
    // Starts at the parent, since a widget's own mask applies to its children and not to itself.
    for (const UiWidget* w = ParentWidget(); w; w = w->ParentWidget()) {
        if (w->MasksChildren()) {
            return w->_rect;
        }
    }
    return std::nullopt;
}

UiSystem* UiWidget::System() const {
    return GetScene().Service<UiSystem>();
}

std::vector<Rect> UiWidget::VisibleRectsUnder(const SceneObject& root) {
    std::vector<Rect> rects;
    if (!root.IsActiveInHierarchy()) {
        return rects;
    }
    std::vector<UiWidget*> widgets;
    root.GetComponentsInChildren<UiWidget>(widgets, false);
    // Null when root has no widget of its own; then nothing is left out.
    const UiWidget* own = Of(root);
    for (const UiWidget* widget : widgets) {
        if (widget != own && widget->IsVisible()) {
            rects.push_back(widget->ReferenceRect());
        }
    }
    return rects;
}

UiWidget* UiWidget::Of(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (c->Kind() == ComponentKind::Widget) {
            // The cast relies on the kind alone, so ComponentKind::Widget must be used only by
            // classes derived from UiWidget, whose constructors set it.
            return static_cast<UiWidget*>(c.get());
        }
    }
    return nullptr;
}

void UiWidget::SetSortOrder(int order) {
    if (order == _sortOrder) {
        return;
    }
    _sortOrder = order;
    // The tops of the interface trees are kept in this order.
    if (IsAttached()) {
        // An unattached widget just keeps the number, with no scene to notify yet.
        GetScene().HierarchyChanged();
    }
}

UiWidget* UiWidget::ParentWidget() const {
    for (SceneObject* o = Object().Parent(); o; o = o->Parent()) {
        if (auto* w = Of(*o)) {
            return w;
        }
    }
    return nullptr;
}

namespace {
// Recurses through objects without a widget and stops at the first widget on each branch, so
// widgets nested inside that one are not returned. Without includeHidden, a disabled widget is
// left out together with what lies under it, since its branch is not searched further.
void CollectWidgets(const SceneObject& o, bool includeHidden, std::vector<UiWidget*>& out) {
    for (const auto& child : o.Children()) {
        if (!includeHidden && !child->IsActiveSelf()) {
            continue;
        }
        if (auto* w = UiWidget::Of(*child)) {
            if (includeHidden || w->IsEnabled()) {
                out.push_back(w);
            }
        } else {
            CollectWidgets(*child, includeHidden, out);
        }
    }
}
}  // namespace

std::vector<UiWidget*> UiWidget::ChildWidgets(bool includeHidden) const {
    std::vector<UiWidget*> out;
    CollectWidgets(Object(), includeHidden, out);
    return out;
}

// An override must call this version too, or neither Forget nor OnHidden runs when the widget is
// disabled.
void UiWidget::OnDisable() {
    if (UiSystem* system = System()) {
        system->Forget(*this);
    }
    OnHidden();
}

void UiWidget::OnDestroy() {
    if (UiSystem* system = System()) {
        system->Forget(*this);
    }
}

}  // namespace Engine
