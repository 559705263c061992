/*
 * Finds the tops of the scene's widget trees, lays them out from parent to child, draws them, and
 * sends typing, presses, drags and the wheel to widgets. Layout writes the rectangles and
 * transforms that drawing and hit-testing read, so both input and drawing begin by laying out.
 * Hit-testing walks the trees in the reverse of drawing order, so what is drawn last is pressed
 * first. A pointer that lands on a widget keeps one entry in the press list until it ends. Widget
 * callbacks can change that list, so moves look the press up again by pointer id after calling
 * out.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiWidget.h"

namespace Engine {

UiSystem::UiSystem(Scene& scene) : _scene(scene) {
    // Derives the scale from the default size: 540 × 960 gives 540 / 1080 = 0.5.
    SetScreenSize(_screen);
}

UiSystem::~UiSystem() {
    // Another system may have been set as the service since; that one must stay.
    if (_scene.Service<UiSystem>() == this) {
        _scene.SetService<UiSystem>(nullptr);
    }
}

void UiSystem::SetScreenSize(Vec2 pixels) {
    // At least one pixel each way keeps the scale above zero, since the canvas size and pointer
    // positions are divided by it. A 1920 × 1080 window gives scale 1 and a canvas of 1920 × 1080;
    // a 540 × 960 one gives 0.5 and 1080 × 1920.
    _screen = {std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)};
    // By the shorter side, whichever way the window is held: fitting the 1920-high portrait
    // screen into a landscape window would make everything tiny.
    _scale = std::min(_screen.x, _screen.y) / REFERENCE_WIDTH;
}

// --- Tree walks ---

namespace {
// Goes depth first, a parent before its children. An object that has the name but no widget adds
// nothing, yet its children are still searched.
void CollectNamed(SceneObject& o, std::string_view name, std::vector<UiWidget*>& out) {
    if (o.Name() == name) {
        if (auto* w = UiWidget::Of(o)) {
            out.push_back(w);
        }
    }
    for (const auto& child : o.Children()) {
        CollectNamed(*child, name, out);
    }
}
}  // namespace

// Rebuilds the kept list only when one of the scene's two version counters has moved. The result
// is a copy, so a caller's loop stays valid if the list is rebuilt meanwhile.
std::vector<UiWidget*> UiSystem::Roots() const {
    const std::uint64_t widgets = _scene.RegisteredVersion(ComponentKind::Widget);
    const std::uint64_t tree = _scene.HierarchyVersion();
    if (_rootsKept && widgets == _rootsWidgetVersion && tree == _rootsTreeVersion) {
        return _roots;
    }
    // A top is an enabled widget on an active object that is its object's first widget, with
    // no widget on any object above it (a disabled one included: it hides its subtree).
    _roots.clear();
    for (Component* c : _scene.Registered(ComponentKind::Widget)) {
        auto* w = static_cast<UiWidget*>(c);
        const SceneObject& o = w->Object();
        if (UiWidget::Of(o) != w) {
            continue;
        }
        bool covered = false;
        for (const SceneObject* p = o.Parent(); p && !covered; p = p->Parent()) {
            covered = UiWidget::Of(*p) != nullptr;
        }
        if (!covered) {
            _roots.push_back(w);
        }
    }
    // Lower sort orders come first and so are drawn beneath. Equal ones follow the tree, which
    // keeps their order from depending on registration.
    std::sort(_roots.begin(), _roots.end(), [](const UiWidget* a, const UiWidget* b) {
        if (a->SortOrder() != b->SortOrder()) {
            return a->SortOrder() < b->SortOrder();
        }
        return SceneObject::PrecedesInTree(a->Object(), b->Object());
    });
    _rootsWidgetVersion = widgets;
    _rootsTreeVersion = tree;
    _rootsKept = true;
    return _roots;
}

// --- Layout ---

void UiSystem::Layout() {
    const Vec2 canvas = CanvasSize();
    const Rect screen{0.0f, 0.0f, canvas.x, canvas.y};
    for (UiWidget* root : Roots()) {
        LayoutWidget(*root, screen, UiTransform{}, nullptr, 1.0f);
    }
}

namespace {
/// How a widget fits a room: the scale (up to 1) at which it is no larger than the room, and
/// the shift that then brings it, shrunk about its pivot, wholly inside.
struct Fit {
    float scale = 1.0f;
    Vec2 shift{};
};
// Example: a 1080 × 1920 board at the origin with its pivot at (540, 960), in a 1920 × 1080 room,
// gets scale 1080 / 1920 = 0.5625. Shrunk about the pivot it spans 420 to 1500 down the screen, so
// the shift is (0, -420).
Fit FitInto(Rect r, Vec2 pivot, Rect room) {
    Fit fit;
    if (r.w > 0.0f && r.h > 0.0f) {
        // Margins can make the room negative, hence the clamp to zero. A rectangle without area
        // skips the division and keeps scale 1.
        fit.scale = std::min({1.0f, std::max(0.0f, room.w) / r.w, std::max(0.0f, room.h) / r.h});
    }
    // Never to nothing: on a screen too small for it a widget still shows.
    fit.scale = std::max(fit.scale, 0.05f);
    const float x0 = pivot.x + (r.x - pivot.x) * fit.scale;
    const float y0 = pivot.y + (r.y - pivot.y) * fit.scale;
    const float x1 = x0 + r.w * fit.scale;
    const float y1 = y0 + r.h * fit.scale;
    auto into = [](float lo, float hi, float roomLo, float roomHi) {
        if (lo < roomLo) {
            return roomLo - lo;
        }
        // The larger shift wins, so something longer than the room lines up with its near edge.
        // With 10 to 120 in a room of 0 to 100 the choices are -10 and -20; -10 puts the start at
        // 0 and lets the end stick out.
        return hi > roomHi ? std::max(roomLo - lo, roomHi - hi) : 0.0f;
    };
    fit.shift = {into(x0, x1, room.x, room.x + room.w), into(y0, y1, room.y, room.y + room.h)};
    return fit;
}
}  // namespace

// Rectangles stay in unscaled layout units all the way down, and scaling gathers only in the
// transform. The parent must be finished first, because each child starts from its rectangle,
// transform and rest scale.
void UiSystem::LayoutWidget(UiWidget& w, Rect parent, const UiTransform& t, const Rect* placed, float rest) {
    UiTransform base = t;
    Rect local;
    // A full-screen widget drops what it would inherit: the parent's rectangle and transform, the
    // rest scale and any slot it was given.
    if (w._layout.fullScreen) {
        const Vec2 canvas = CanvasSize();
        base = UiTransform{};
        rest = 1.0f;
        parent = {0.0f, 0.0f, canvas.x, canvas.y};
        local = w.ResolveRect(parent);
    } else {
        local = placed ? *placed : w.ResolveRect(parent);
    }
    // The pivot is a fraction of the rectangle: x 100, width 200 and pivot 0.5 give 200.
    Vec2 pivot{local.x + w._layout.pivot.x * local.w, local.y + w._layout.pivot.y * local.h};
    float fit = 1.0f;
    if (w._fitsParent) {
        const float m = w._fitMargin;
        const Fit f =
            FitInto(local, pivot, {parent.x + m, parent.y + m, parent.w - 2.0f * m, parent.h - 2.0f * m});
        fit = f.scale;
        local.x += f.shift.x;
        local.y += f.shift.y;
        // The pivot moves with the rectangle; otherwise scaling about the old point would land the
        // widget somewhere other than where the fit was worked out.
        pivot = pivot + f.shift;
    }
    w._layoutRect = local;
    // Only shrinking to fit counts here, not the object's own scale, the turn or the press
    // feedback. Text compares its current scale with this to tell whether it is at rest.
    w._restScale = rest * fit;
    const Vec3 s = w.Object().LocalScale();
    UiTransform own = base.ScaledAbout(pivot, {fit * s.x * w._turn.x, fit * s.y * w._turn.y});
    w._hitRect = own.Apply(local);
    // The press feedback shrinks the picture about its centre, but a press stays on the widget
    // as long as the pointer is over where the widget rests.
    const float press = w.PressScale();
    if (press != 1.0f) {
        own = own.ScaledAbout({local.x + local.w * 0.5f, local.y + local.h * 0.5f}, {press, press});
    }
    w._transform = own;
    w._rect = own.Apply(local);

    // Taken after the press feedback, so the children shrink together with their parent.
    const UiTransform childTransform = own.Shifted(w.ChildShift());
    const std::vector<UiWidget*> children = w.ChildWidgets();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Rect slot;
        // A parent that arranges its children supplies the slot; otherwise the child gets null and
        // resolves its own rectangle against this one.
        const bool isPlaced = w.PlaceChild(i, *children[i], local, slot);
        LayoutWidget(*children[i], local, childTransform, isPlaced ? &slot : nullptr, w._restScale);
    }
}

// --- Drawing ---

void UiSystem::Draw(UiPainter& painter) {
    // The scene may have been stepped since input was processed, so the rectangles are worked out
    // afresh.
    Layout();
    painter.BeginPaint();
    UiDrawContext ctx(painter, _scale, {0.0f, 0.0f, _screen.x, _screen.y});
    for (UiWidget* root : Roots()) {
        DrawWidget(*root, ctx);
    }
    painter.SetClip(std::nullopt);
    painter.EndPaint();
}

// Paints a widget before its children, so they lie on top of it. A hidden widget ends the walk for
// its whole subtree, and its alpha stays pushed until the children are done.
void UiSystem::DrawWidget(UiWidget& w, UiDrawContext& ctx) {
    if (!w.IsVisible()) {
        return;
    }
    ctx.PushAlpha(w.Alpha());
    const Vec2 scale = w._transform.scale;
    // Compared with 1 rather than with the rest scale, so a board shrunk to 0.56 to fit counts as
    // well.
    ctx.Painter().SetMoving(std::abs(scale.x - 1.0f) > 1e-3f || std::abs(scale.y - 1.0f) > 1e-3f);
    w.Draw(ctx);
    const bool clips = w.ClipsChildren();
    const bool masks = w.MasksChildren();
    // Clip and mask are pushed after the widget's own drawing, so they cut only its children. They
    // come off in the reverse order.
    if (clips) {
        ctx.PushClip(w._rect);
    }
    if (masks) {
        ctx.PushMask(w._rect);
    }
    for (UiWidget* child : w.ChildWidgets()) {
        DrawWidget(*child, ctx);
    }
    if (masks) {
        ctx.PopMask();
    }
    if (clips) {
        ctx.PopClip();
    }
    ctx.PopAlpha();
}

Subscription UiSystem::AttachTo(Renderer& renderer, UiPainter& painter) {
    // The callback keeps this system and the painter by reference, so both must live as long as
    // the subscription is in use.
    return renderer.OnDrawOverlay.Subscribe([this, &painter](Renderer&) { Draw(painter); });
}

// --- Hit-testing ---

UiWidget* UiSystem::HitWidget(UiWidget& w, Vec2 reference) {
    if (!w.IsVisible()) {
        return nullptr;
    }
    // Parts of children cut away by clipping must not take presses.
    if (!w.ClipsChildren() || w._rect.Contains(reference)) {
        const std::vector<UiWidget*> children = w.ChildWidgets();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (UiWidget* hit = HitWidget(**it, reference)) {
                return hit;
            }
        }
    }
    if (w.BlocksPointer() && w.HitTest(reference)) {
        return &w;
    }
    return nullptr;
}

// Reads the rectangles of the last layout, so callers lay out beforehand.
UiWidget* UiSystem::HitAt(Vec2 reference) {
    const std::vector<UiWidget*> roots = Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (UiWidget* hit = HitWidget(**it, reference)) {
            return hit;
        }
    }
    return nullptr;
}

UiWidget* UiSystem::WidgetAt(Vec2 screen) {
    Layout();
    return HitAt(ScreenToReference(screen));
}

// --- Pointers ---

UiSystem::Press* UiSystem::FindPress(int pointerId) {
    for (Press& p : _presses) {
        if (p.pointerId == pointerId) {
            return &p;
        }
    }
    return nullptr;
}

UiPointerEvent UiSystem::MakeEvent(const Press& p, UiWidget* target, Vec2 screen) const {
    UiPointerEvent e;
    e.pointerId = p.pointerId;
    e.screenPosition = screen;
    e.position = ScreenToReference(screen);
    e.pressPosition = p.start;
    // Without a target the event counts as outside. The movement since the last event is left for
    // the caller to fill in.
    e.inside = target && target->HitTest(e.position);
    return e;
}

void UiSystem::ProcessInput() {
    if (Input* input = _scene.Service<Input>()) {
        ProcessInput(*input);
    }
}

// Replays text and keys in the order they were typed, using the text offset of each key. For "abc"
// with Backspace at offset 2 the field gets "ab", Backspace, then "c". Without a focused field it
// returns at once and leaves the back key to the game.
void UiSystem::DeliverTyping(Input& input) {
    if (!_focused) {
        return;
    }
    const std::string& text = input.TypedText();
    std::size_t done = 0;
    bool escaped = false;
    for (const Input::KeyPress& k : input.KeysPressed()) {
        const std::size_t upTo = std::min(k.textOffset, text.size());
        // Two keys pressed in a row share an offset, and no empty text is sent between them.
        if (upTo > done) {
            TextEntered(std::string_view(text).substr(done, upTo - done));
            done = upTo;
        }
        switch (k.key) {
            case Input::Key::Backspace:
                KeyPressed(UiKey::Backspace);
                break;
            case Input::Key::Enter:
                KeyPressed(UiKey::Enter);
                break;
            case Input::Key::Escape:
                KeyPressed(UiKey::Escape);
                escaped = true;
                break;
        }
    }
    if (done < text.size()) {
        TextEntered(std::string_view(text).substr(done));
    }
    // The phone's back key (or Escape) while typing closes the keyboard, not the game: the
    // field had focus when it was pressed, so the back key is its.
    if (input.BackPressed()) {
        // An Escape already delivered among the keys must not reach the field twice.
        if (!escaped) {
            KeyPressed(UiKey::Escape);
        }
        input.ConsumeBack();
    }
}

void UiSystem::ProcessInput(Input& input) {
    Layout();
    _wheelConsumed = false;
    // Typing goes before the presses, since a press can move the focus.
    DeliverTyping(input);

    // Presses whose pointer vanished without a release (a skipped frame) end quietly.
    for (std::size_t i = 0; i < _presses.size();) {
        if (!input.FindTouch(_presses[i].pointerId)) {
            EndPress(_presses[i], ReferenceToScreen(_presses[i].last), true);
            // Ending a press removes its entry and moves the next one into this index, so the
            // index stays.
            continue;
        }
        ++i;
    }

    const std::vector<Touch> touches = input.Touches();
    for (const Touch& t : touches) {
        if (t.beganThisFrame) {
            // A pointer id that begins again while its old press is still held ends that one as
            // canceled, so an id never has two entries.
            if (Press* old = FindPress(t.id)) {
                EndPress(*old, t.startPosition, true);
            }
            BeginPress(t.id, t.startPosition);
            // Only a touch that landed on a widget has a press to claim; the others remain for the
            // world. A press on a blocking widget without a handler is claimed too.
            if (FindPress(t.id)) {
                input.ClaimPointer(t.id);
            }
        }
        Press* p = FindPress(t.id);
        if (!p) {
            continue;
        }
        // A pointer that stays still sends no move. One that begins, moves and ends within a frame
        // passes through all three steps here.
        if (ScreenToReference(t.position) != p->last) {
            MovePress(*p, t.position);
            p = FindPress(t.id);
        }
        if (p && t.endedThisFrame) {
            EndPress(*p, t.position, t.phase == TouchPhase::Canceled);
        }
    }

    const Vec2 wheel = input.WheelDelta();
    if (wheel.x != 0.0f || wheel.y != 0.0f) {
        for (UiWidget* w = HitAt(ScreenToReference(input.MousePosition())); w; w = w->ParentWidget()) {
            // Being over a widget is enough to use up the wheel, even if neither it nor its
            // ancestors act on it.
            _wheelConsumed = true;
            if (w->IsInteractable() && w->OnWheel(wheel)) {
                break;
            }
        }
    }
    // Set on every call, so the input follows the focus even if it changed while the scene had no
    // input service.
    input.SetTextInputWanted(_focused != nullptr);
}

// Records the widget hit and, apart from it, the handler: the nearest one from there upwards that
// handles pointers. A press that hits nothing only clears the focus.
void UiSystem::BeginPress(int pointerId, Vec2 screen) {
    const Vec2 reference = ScreenToReference(screen);
    UiWidget* hit = HitAt(reference);
    if (!hit) {
        SetFocus(nullptr);
        return;
    }
    Press p;
    p.pointerId = pointerId;
    p.hit = hit;
    p.start = reference;
    p.last = reference;
    for (UiWidget* w = hit; w; w = w->ParentWidget()) {
        if (w->HandlesPointer()) {
            if (w->IsInteractable()) {
                p.handler = w;
            }
            // The search stops here even if the widget is not interactable, so a disabled button
            // does not pass its press on to its parent.
            break;
        }
    }
    if (_focused && p.handler != _focused) {
        SetFocus(nullptr);
    }
    // Listed before any callback runs, so that a handler hidden by its own press can be found and
    // cleared.
    _presses.push_back(p);
    if (UiWidget* handler = p.handler) {
        const UiPointerEvent e = MakeEvent(p, handler, screen);
        handler->OnPress(e);
        // The press may have hidden the handler.
        Press* still = FindPress(pointerId);
        if (still && still->handler == handler) {
            handler->PointerDown.Invoke(e);
            // The listeners just invoked may have hidden the handler too, so it is looked up once
            // more.
            if (handler->TakesFocus() && FindPress(pointerId) && FindPress(pointerId)->handler == handler) {
                SetFocus(handler);
            }
        }
    }
}

void UiSystem::MovePress(Press& press, Vec2 screen) {
    // Kept by value, because the reference may no longer be valid after a callback.
    const int id = press.pointerId;
    const Vec2 reference = ScreenToReference(screen);
    const Vec2 delta = reference - press.last;
    press.last = reference;
    // Measured from the start of the press, so slow movement adds up. A distance of exactly 24 is
    // still a press.
    if (!press.dragging && Vec2::Distance(reference, press.start) > DRAG_THRESHOLD) {
        UiWidget* taker = nullptr;
        // The search begins at the widget hit, not at the handler. When a list takes the drag from
        // a button inside it, the button's press is canceled and no release reaches it.
        for (UiWidget* w = press.hit; w; w = w->ParentWidget()) {
            if (w->TakesDrag() && w->IsInteractable()) {
                taker = w;
                break;
            }
        }
        if (taker) {
            press.dragging = true;
            press.dragger = taker;
            if (press.handler && press.handler != taker) {
                UiWidget* old = press.handler;
                press.handler = nullptr;
                old->OnPressCanceled();
                old->PointerCanceled.Invoke();
            }
            Press* p = FindPress(id);
            // The cancel callbacks may have ended the press or hidden the widget that took it.
            if (!p || p->dragger != taker) {
                return;
            }
            UiPointerEvent e = MakeEvent(*p, taker, screen);
            e.delta = delta;
            // The move that starts a drag also goes on to the drag move below, with the same
            // delta.
            taker->OnDragBegin(e);
        }
    }
    Press* p = FindPress(id);
    if (!p) {
        return;
    }
    if (p->dragging) {
        if (UiWidget* dragger = p->dragger) {
            UiPointerEvent e = MakeEvent(*p, dragger, screen);
            e.delta = delta;
            dragger->OnDragMove(e);
        }
    } else if (UiWidget* handler = p->handler) {
        UiPointerEvent e = MakeEvent(*p, handler, screen);
        e.delta = delta;
        handler->OnPointerMoved(e);
    }
}

void UiSystem::EndPress(Press& press, Vec2 screen, bool canceled) {
    // Copied and removed first, so callbacks do not find a press that is ending. The reference
    // passed in must not be used after the erase.
    const Press p = press;
    _presses.erase(_presses.begin() + (&press - _presses.data()));
    // The dragger hears of the end on a cancel as well as on a release. If it is also the handler,
    // the release or cancel follows.
    if (p.dragger) {
        p.dragger->OnDragEnd(MakeEvent(p, p.dragger, screen));
    }
    if (p.handler) {
        if (canceled) {
            p.handler->OnPressCanceled();
            p.handler->PointerCanceled.Invoke();
        } else {
            const UiPointerEvent e = MakeEvent(p, p.handler, screen);
            p.handler->OnRelease(e);
            p.handler->PointerUp.Invoke(e);
        }
    }
}

void UiSystem::Forget(UiWidget& widget) {
    for (Press& p : _presses) {
        if (p.hit == &widget) {
            p.hit = nullptr;
        }
        if (p.dragger == &widget) {
            p.dragger = nullptr;
        }
        if (p.handler == &widget) {
            // Cleared before the callbacks, so that a nested call for the same widget does not
            // cancel it twice. The entry itself stays until the pointer ends.
            p.handler = nullptr;
            widget.OnPressCanceled();
            widget.PointerCanceled.Invoke();
        }
    }
    if (_focused == &widget) {
        SetFocus(nullptr);
    }
}

// --- Lookup ---

std::vector<UiWidget*> UiSystem::FindAll(std::string_view name) const {
    std::vector<UiWidget*> out;
    for (const auto& root : _scene.Roots()) {
        CollectNamed(*root, name, out);
    }
    return out;
}

UiWidget* UiSystem::Find(std::string_view name) const {
    const std::vector<UiWidget*> all = FindAll(name);
    for (UiWidget* w : all) {
        if (w->IsVisible()) {
            return w;
        }
    }
    return all.empty() ? nullptr : all.front();
}

// --- Text entry ---

void UiSystem::SetFocus(UiWidget* widget) {
    if (widget == _focused) {
        return;
    }
    UiWidget* old = _focused;
    // Changed before the callbacks, so a widget asking for the focus already sees the new one. The
    // old widget is told first.
    _focused = widget;
    if (old) {
        old->OnFocusChanged(false);
    }
    if (widget) {
        widget->OnFocusChanged(true);
    }
    // Moving from one field straight to another raises nothing, so the keyboard stays open.
    if (bool(old) != bool(widget)) {
        // A field focused from code (a prompt opening) asks for the keyboard right away.
        if (Input* input = _scene.Service<Input>()) {
            input->SetTextInputWanted(widget != nullptr);
        }
        OnTextInputWanted.Invoke(widget != nullptr);
    }
}

void UiSystem::TextEntered(std::string_view utf8) {
    if (_focused) {
        _focused->OnTextEntered(utf8);
    }
}

void UiSystem::KeyPressed(UiKey key) {
    if (_focused) {
        _focused->OnKey(key);
    }
}

}  // namespace Engine
