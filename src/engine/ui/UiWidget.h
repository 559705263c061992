#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/UiPainter.h"

namespace Engine {

class UiSystem;
class UiWidget;

/// Keys that text fields react to, besides typed text.
enum class UiKey { Backspace, Enter, Escape };

/// A pointer as a widget sees it. Positions are in reference pixels.
struct UiPointerEvent {
    int pointerId = 0;
    Vec2 screenPosition{};
    Vec2 position{};
    Vec2 pressPosition{};
    /// Movement since the previous event of this press.
    Vec2 delta{};
    /// Whether the pointer is over the widget now.
    bool inside = false;
};

/// The state one widget draws with: the painter, the reference-to-screen scale, the opacity
/// and clipping of its ancestors and the masks it lies in.
class UiDrawContext {
public:
    UiDrawContext(UiPainter& painter, float scale, Rect screenRect);

    UiPainter& Painter() { return _painter; }
    float Scale() const { return _scale; }
    float Alpha() const { return _alpha; }
    Rect ToScreen(Rect reference) const;
    Vec2 ToScreen(Vec2 reference) const { return reference * _scale; }

    /// Draws a sprite (or, with no sprite, a plain rectangle) over a reference rectangle,
    /// honouring the clip and the material's stencil comparison against the masks around it.
    void DrawImage(const Sprite* sprite, Rect reference, Color color, bool sliced,
                   const UiMaterial& material);
    void DrawText(std::string_view utf8, Vec2 referenceTopLeft, const UiTextStyle& referenceStyle);
    void DrawPixels(const PixelImage& image, Rect reference, Color tint);

    // Used by the widget traversal.
    void PushAlpha(float a);
    void PopAlpha();
    void PushClip(Rect reference);
    void PopClip();
    void PushMask(Rect reference);
    void PopMask();
    bool InMask() const { return !_masks.empty(); }
    /// The innermost mask, in reference pixels.
    std::optional<Rect> CurrentMask() const;

private:
    void ApplyClip(std::optional<Rect> extra);

    UiPainter& _painter;
    float _scale;
    Rect _screen;
    float _alpha = 1.0f;
    std::vector<float> _alphas;
    std::vector<Rect> _clips;  // reference pixels, each already cut by the ones before
    std::vector<Rect> _masks;
};

/// An interface element drawn over the world in screen space: the base of images, labels,
/// buttons, sliders, text fields, lists and grids.
///
/// A widget belongs to a scene object and takes that object's name as its stable name, which
/// scripts and tests use to find it (`UiSystem::Find`). It is visible exactly when its object is
/// active in the hierarchy; `SetVisible` shows or hides the object. Its rectangle comes from its
/// `UiLayout` inside the nearest ancestor widget (or the screen), scaled by its object's local
/// scale about its pivot, so that panels can pop open with scale animations, and shrunk to fit
/// its parent when it is asked to (`SetFitsParent`).
///
/// Pointers reach widgets before the world: a press that lands on a widget that blocks pointers
/// is claimed in `Input` and the map never sees it. The press goes to the nearest widget from
/// the one hit upward that handles presses (buttons, sliders, fields, or any widget with a
/// `PointerDown`/`PointerUp` listener); once it moves farther than a small threshold, the nearest
/// ancestor that takes drags (a scroll list) takes it over and the press is cancelled.
class UiWidget : public Component {
public:
    UiWidget() : Component(ComponentKind::Widget) {}
    explicit UiWidget(UiLayout layout) : Component(ComponentKind::Widget), _layout(layout) {}

    /// The stable name: the object's name.
    const std::string& WidgetName() const;

    UiLayout& Layout() { return _layout; }
    const UiLayout& Layout() const { return _layout; }
    void SetLayout(const UiLayout& layout) { _layout = layout; }
    /// The size a row or column gives it: its layout's size, or less for a widget that sizes
    /// itself to what it shows (a text that takes only the width it needs).
    virtual Vec2 StackSize() const { return _layout.size; }

    bool IsVisible() const { return IsActiveAndEnabled(); }
    /// Shows or hides the widget's object (and with it everything under it).
    void SetVisible(bool visible);

    /// Whether presses on this widget stop here (true by default). Labels and layout groups
    /// usually let presses through to what is under them.
    bool BlocksPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool blocks) { _blocksPointer = blocks; }
    /// A widget that is not interactable, or lies under one that is not, still blocks presses
    /// but reacts to none.
    bool IsInteractable() const;
    bool IsInteractableSelf() const { return _interactable; }
    void SetInteractable(bool interactable);

    /// Opacity, multiplied down the tree.
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Clamp(alpha, 0.0f, 1.0f); }

    /// Among widget trees at the top of the scene, higher orders draw later and get presses first.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);

    /// Whether a press on it does something (buttons, sliders, fields, press listeners).
    bool TakesPresses() const { return HandlesPointer(); }
    /// Whether it paints anything itself; a bare layout group does not, and what it shows is
    /// what its children paint.
    virtual bool PaintsSelf() const { return false; }

    /// Laid over or under its siblings on purpose (a dim, a shade over a card, a badge on a
    /// corner): the layout check lets it overlap them.
    bool OverlapsSiblings() const { return _overlapsSiblings; }
    void SetOverlapsSiblings(bool overlaps) { _overlapsSiblings = overlaps; }
    /// Reaches past its parent's rectangle on purpose (a close button on a board's corner).
    bool OverhangsParent() const { return _overhangsParent; }
    void SetOverhangsParent(bool overhangs) { _overhangsParent = overhangs; }

    /// Stays wholly inside its parent's rectangle less `margin` on every side: shrinks uniformly
    /// about its pivot when it is larger (everything under it shrinks with it), and moves in when
    /// its place would put it partly outside. So a board drawn for a tall portrait screen still
    /// fits a short landscape one, and a label placed near the top of a tall screen stays on a
    /// short one. Off by default.
    void SetFitsParent(bool fits, float margin = 0.0f) {
        _fitsParent = fits;
        _fitMargin = margin;
    }
    bool FitsParent() const { return _fitsParent; }
    /// The scale the widget rests at: the product of the fitting of it and its ancestors (1 when
    /// nothing had to shrink), without scale animations or press feedback.
    float RestScale() const { return _restScale; }

    /// Scale factors that `Rotate`-style spinning applies on top of the object's scale.
    Vec2 Turn() const { return _turn; }
    void SetTurn(Vec2 turn) { _turn = turn; }

    /// The rectangle of the last layout, in reference pixels (animations included).
    Rect ReferenceRect() const { return _rect; }
    /// Where the widget takes presses: its rectangle without the press feedback.
    Rect HitRect() const { return _hitRect; }
    /// The rectangle before scale animations and scrolling, in its parent's layout space.
    Rect LayoutRect() const { return _layoutRect; }
    /// The same in screen pixels (needs the widget system for the scale).
    Rect ScreenRect() const;
    /// Maps this widget's layout space into reference pixels.
    const UiTransform& Transform() const { return _transform; }

    /// Whether a reference point hits this widget (its hit rectangle by default).
    virtual bool HitTest(Vec2 reference) const;

    /// Children are cut to this widget's rectangle and only hit inside it.
    virtual bool ClipsChildren() const { return false; }
    /// Children draw with this widget's rectangle as a stencil mask.
    virtual bool MasksChildren() const { return false; }
    /// The rectangle of the nearest ancestor that masks its children, in reference pixels.
    std::optional<Rect> EnclosingMask() const;

    /// Raised with every press and release this widget handles.
    CallbackList<const UiPointerEvent&> PointerDown;
    CallbackList<const UiPointerEvent&> PointerUp;
    /// Raised when a press this widget handles ends without a release (see `OnPressCanceled`).
    CallbackList<> PointerCanceled;

    /// The widget system of this widget's scene, or null.
    UiSystem* System() const;
    /// The object's first widget (as `GetComponent<UiWidget>` finds it), or null.
    static UiWidget* Of(const SceneObject& object);
    /// The reference rectangles of the visible widgets under `root`, its own widget left out
    /// (what a full-screen layer of controls covers); none when `root` is inactive.
    static std::vector<Rect> VisibleRectsUnder(const SceneObject& root);
    /// The widget directly above this one, skipping objects without a widget; null at the top.
    UiWidget* ParentWidget() const;
    /// Widgets directly below this one, in scene order, skipping objects without a widget
    /// (inactive ones included when asked).
    std::vector<UiWidget*> ChildWidgets(bool includeHidden = false) const;

protected:
    friend class UiSystem;

    virtual void Draw(UiDrawContext&) {}
    /// Whether presses go to this widget.
    virtual bool HandlesPointer() const { return PointerDown.HasListeners() || PointerUp.HasListeners(); }
    /// Whether a moving press is handed over to this widget.
    virtual bool TakesDrag() const { return false; }
    virtual void OnPress(const UiPointerEvent&) {}
    virtual void OnPointerMoved(const UiPointerEvent&) {}
    virtual void OnRelease(const UiPointerEvent&) {}
    /// The press ended without a release: the widget was hidden, a drag took over, or the
    /// system took the pointer away.
    virtual void OnPressCanceled() {}
    virtual void OnDragBegin(const UiPointerEvent&) {}
    virtual void OnDragMove(const UiPointerEvent&) {}
    virtual void OnDragEnd(const UiPointerEvent&) {}
    /// Mouse wheel over the widget; true when used.
    virtual bool OnWheel(Vec2) { return false; }
    /// Whether a press gives this widget the keyboard focus (text fields).
    virtual bool TakesFocus() const { return false; }
    virtual void OnFocusChanged(bool) {}
    virtual void OnTextEntered(std::string_view) {}
    virtual void OnKey(UiKey) {}

    /// The widget's own rectangle inside its parent's; layout groups size themselves here.
    virtual Rect ResolveRect(Rect parent) { return _layout.Resolve(parent); }
    /// A layout group places its children itself: true with the child's rectangle.
    virtual bool PlaceChild(std::size_t, UiWidget&, Rect, Rect&) { return false; }
    /// Shift applied to every child (scroll lists move their content with it).
    virtual Vec2 ChildShift() const { return {}; }
    /// Extra scale about the pivot (buttons shrink a little while pressed).
    virtual float PressScale() const { return 1.0f; }

    /// Hidden or disabled; subclasses reset their state here.
    virtual void OnHidden() {}

    void OnDisable() override;
    void OnDestroy() override;

private:
    UiLayout _layout{};
    Rect _rect{};
    Rect _hitRect{};
    Rect _layoutRect{};
    UiTransform _transform{};
    float _alpha = 1.0f;
    Vec2 _turn{1.0f, 1.0f};
    int _sortOrder = 0;
    bool _blocksPointer = true;
    bool _interactable = true;
    bool _overlapsSiblings = false;
    bool _overhangsParent = false;
    bool _fitsParent = false;
    float _fitMargin = 0.0f;
    float _restScale = 1.0f;
};

}  // namespace Engine
