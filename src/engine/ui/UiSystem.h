#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Channel.h"
#include "engine/Math.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiWidget.h"

namespace Engine {

class Input;
class Renderer;
class Scene;
class UiWidget;

/// The interface of one scene: screen scaling, layout, pointer routing, drawing and lookup of
/// widgets by name. The app makes one, sets it as the scene's service
/// (`scene.SetService<UiSystem>(&ui)`) and, every frame:
///   1. feeds `Input` (window events or an input script);
///   2. calls `ProcessInput()`, so widgets claim their presses before the world reads input;
///   3. steps the scene;
///   4. draws: `AttachTo(renderer, painter)` draws the widgets after the world.
///
/// The interface is laid out on a reference screen 1080 pixels across its shorter side (1080 ×
/// 1920 on a phone held upright), scaled uniformly to the window: scale = the shorter side of
/// the window / 1080. The longer side takes what the window's shape gives it, so edge-anchored
/// widgets follow the edges. A landscape window is thus 1080 reference pixels high and texts and
/// buttons keep the size they have on a portrait one of the same width; boards drawn for the
/// tall portrait screen shrink to fit it (`UiWidget::SetFitsParent`).
class UiSystem {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;
    /// Reference pixels a press must travel before it counts as a drag.
    static constexpr float DRAG_THRESHOLD = 24.0f;

    explicit UiSystem(Scene& scene);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    Scene& GetScene() const { return _scene; }

    // Screen.
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return _screen; }
    /// Screen pixels per reference pixel.
    float Scale() const { return _scale; }
    /// The screen in reference pixels (1080 along its shorter side).
    Vec2 CanvasSize() const { return _screen / _scale; }
    Vec2 ScreenToReference(Vec2 screen) const { return screen / _scale; }
    Vec2 ReferenceToScreen(Vec2 reference) const { return reference * _scale; }

    // Text measuring for layout; the approximate engine unless a font engine is set.
    void SetTextEngine(UiTextEngine* engine) { _textEngine = engine; }
    UiTextEngine& TextEngine() { return _textEngine ? *_textEngine : _approximate; }

    /// Lays every visible widget out (done by `ProcessInput` and `Draw`; call it after changing
    /// layouts to read fresh rectangles).
    void Layout();
    /// Routes this frame's typing, pointers and wheel to the widgets and claims the presses they
    /// take. Typed text and editing keys go to the focused field first (they were typed while it
    /// had focus); while a field has focus the back key ends its editing instead of reaching the
    /// game. Leaves `Input::TextInputWanted` telling whether a field has focus.
    void ProcessInput(Input& input);
    /// The scene's `Input` service, when there is one.
    void ProcessInput();
    /// Draws every visible widget tree.
    void Draw(UiPainter& painter);
    /// Draws the widgets whenever `renderer` draws its overlays.
    [[nodiscard]] Subscription AttachTo(Renderer& renderer, UiPainter& painter);

    // Queries.
    /// The topmost visible widget that blocks pointers at a screen point, or null.
    UiWidget* WidgetAt(Vec2 screen);
    bool IsOverInterface(Vec2 screen) { return WidgetAt(screen) != nullptr; }
    /// Whether this frame's wheel turn was used by a widget (the map should not zoom then).
    bool WheelConsumed() const { return _wheelConsumed; }

    /// A widget by its stable name, hidden ones included; the first visible one when several
    /// share the name, else the first found. Null when there is none.
    UiWidget* Find(std::string_view name) const;
    std::vector<UiWidget*> FindAll(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(Find(name));
    }

    // Text entry.
    UiWidget* Focused() const { return _focused; }
    void SetFocus(UiWidget* widget);
    /// Typed text goes to the focused field (`ProcessInput` calls these with the frame's typing).
    void TextEntered(std::string_view utf8);
    void KeyPressed(UiKey key);
    /// Raised with true when a text field takes focus and false when it loses it. The scene's
    /// `Input` follows it too (`Input::TextInputWanted`), and the window starts and stops the
    /// system's text input (and on-screen keyboard) from there.
    CallbackList<bool> OnTextInputWanted;

    /// Called by widgets that are hidden or destroyed: their presses and focus end.
    void Forget(UiWidget& widget);

private:
    struct Press {
        int pointerId = 0;
        UiWidget* hit = nullptr;
        UiWidget* handler = nullptr;
        UiWidget* dragger = nullptr;
        Vec2 start{};
        Vec2 last{};
        bool dragging = false;
    };

    /// The tops of the visible widget trees, in drawing order (kept while the tree's shape and
    /// the enabled widgets stay the same).
    std::vector<UiWidget*> Roots() const;
    void LayoutWidget(UiWidget& w, Rect parent, const UiTransform& t, const Rect* placed, float rest);
    void DrawWidget(UiWidget& w, class UiDrawContext& ctx);
    UiWidget* HitWidget(UiWidget& w, Vec2 reference);
    UiWidget* HitAt(Vec2 reference);
    void DeliverTyping(Input& input);
    Press* FindPress(int pointerId);
    void BeginPress(int pointerId, Vec2 screen);
    void MovePress(Press& p, Vec2 screen);
    void EndPress(Press& p, Vec2 screen, bool canceled);
    UiPointerEvent MakeEvent(const Press& p, UiWidget* target, Vec2 screen) const;

    Scene& _scene;
    Vec2 _screen{REFERENCE_WIDTH / 2.0f, REFERENCE_HEIGHT / 2.0f};
    float _scale = 0.5f;
    ApproximateTextEngine _approximate;
    UiTextEngine* _textEngine = nullptr;
    std::vector<Press> _presses;
    UiWidget* _focused = nullptr;
    bool _wheelConsumed = false;
    mutable std::vector<UiWidget*> _roots;
    mutable std::uint64_t _rootsWidgetVersion = 0;
    mutable std::uint64_t _rootsTreeVersion = 0;
    mutable bool _rootsKept = false;
};

}  // namespace Engine
