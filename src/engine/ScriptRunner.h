#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class Input;
class Scene;
class SceneObject;
class UiSystem;
class UiWidget;

/// Plays an input script: the player's taps, drags and keys as lines of text, fed into the
/// scene's `Input` frame by frame, so that the same script runs headless and in a window.
///
/// One command a line; `#` starts a comment; positions are reference pixels of the 1080 × 1920
/// interface layout (turned into screen pixels with the scene's `UiSystem`), or a share of the
/// screen written with `%` ("50% 100%" is the middle of the bottom edge), which reaches the
/// same edge in a portrait and a landscape window. A NAME is a widget's object name, or a path
/// "NAME/CHILD" down to a widget inside it (an entry's label):
///
///     wait SECONDS                  let game time pass
///     tap X Y                       press and release (two frames)
///     tap-widget NAME               tap the centre of a visible widget
///     tap-object NAME               tap where an active scene object of the world is on screen
///     drag X1 Y1 X2 Y2 SECONDS      press, move steadily, release
///     drag-widget NAME FX1 FY1 FX2 FY2 SECONDS
///                                   the same within a visible widget, at fractions of its
///                                   rectangle (0 0 its top-left, 1 1 its bottom-right): a slider
///                                   set to a value wherever the layout puts it
///     hold X Y SECONDS              press, keep still, release
///     hold-widget NAME SECONDS      the same on the centre of a visible widget
///     wheel DY [X Y]                turn the mouse wheel (over X Y if given)
///     key back|enter|backspace      the back key, or an editing key for the focused text field
///     type TEXT                     type the rest of the line into the focused text field
///     screenshot FILE               a picture of the current frame
///     expect-widget NAME visible|hidden
///     expect-text NAME TEXT         the label NAME reads TEXT (the rest of the line)
///     wait-for NAME visible|hidden SECONDS
///                                   let game time pass until NAME is so, at most SECONDS
///     tap-until X Y NAME SECONDS    tap, and again every half second, until NAME is visible
///     tap-object-until OBJECT NAME SECONDS
///                                   the same on where an active scene object of the world is
///     expect-layout NAME            the widget's tree, once at rest, reads well at this window
///                                   size (see `UiLayoutCheck`)
///     raise NAME                    have the game raise one of the prompts it shows by itself
///                                   (a lost connection, a failed save), as the app names them
///     expect-translated [NAME...]   under the pseudo-translation, every visible text went
///                                   through the catalogue lookup (is bracketed), but those
///                                   under the named objects (names, brands); in any other
///                                   language it checks nothing, as texts may stay English
///     quit                          end the script (and the run) here
///
/// `wait-for` and `tap-until` look for a widget of that name, else the first scene object of
/// that name (visible when it is active in the scene); one that does not exist yet is hidden.
/// They are for what the game decides on its own clock (a bubble that shows when frogs have
/// paid, a panel a tap opens only once the bubble was collected), so a script does not guess
/// how many seconds that takes on a busy machine.
///
/// `tap-object` aims at the object's position through the active camera, so the same line taps a
/// building at any window size.
///
/// A `tap-widget` or `drag-widget` on a hidden or missing widget, a failed `expect-widget`,
/// `expect-text`, `expect-translated` or `expect-layout`, a `wait-for` or `tap-until` whose time
/// ran out or a screenshot that cannot be written stops the script with a message naming the file,
/// line and command, and a non-zero exit code; a failed `expect-layout` lists every problem with
/// the window size. Commands that check or record run at once; commands that move the pointer or
/// press keys take their own frames, so no two of them share a frame.
class ScriptRunner {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;

    struct Command {
        enum class Kind {
            Wait,
            Tap,
            TapWidget,
            TapObject,
            Drag,
            DragWidget,
            Hold,
            HoldWidget,
            Wheel,
            KeyBack,
            Type,
            Screenshot,
            ExpectWidget,
            ExpectText,
            WaitFor,
            TapUntil,
            TapObjectUntil,
            ExpectLayout,
            Raise,
            ExpectTranslated,
            Quit
        };
        /// Game seconds `expect-layout` waits for an opening animation to end.
        static constexpr float SETTLE_SECONDS = 5.0f;
        Kind kind = Kind::Wait;
        int line = 0;
        std::string text;  // the line as written, without its comment
        std::vector<float> numbers;
        /// Per number: written as a share of the screen ("25%") rather than reference pixels.
        std::vector<bool> shareOfScreen;
        std::string name;    // widget name or file
        std::string object;  // the scene object tap-object-until aims at
        /// The objects `expect-translated` leaves out, with everything under them.
        std::vector<std::string> exempt;
        bool expectVisible = true;
        std::string expectedText;  // of expect-text
    };

    /// Reads a script file; an error naming the file and line when it cannot be read or a line
    /// is not a command.
    std::optional<std::string> Load(const std::string& path);
    /// The same from text; `sourceName` names it in messages.
    std::optional<std::string> LoadText(std::string_view text, const std::string& sourceName = "script");

    /// Takes the pictures of `screenshot` lines; false when it could not. Without one, a
    /// `screenshot` line stops the script ("Cannot take a screenshot without drawing").
    void SetScreenshotHandler(std::function<bool(const std::string& path)> handler) {
        _screenshot = std::move(handler);
    }

    /// Raises a prompt the game shows by itself, by the name a `raise` line gives; an error
    /// (the names it knows) when there is none of that name. Without one, `raise` lines fail.
    using RaiseHandler = std::function<std::optional<std::string>(const std::string& name)>;
    void SetRaiseHandler(RaiseHandler handler) { _raise = std::move(handler); }

    /// Plays this frame's part of the script. Call once per frame after the frame's input has
    /// begun (`Input::BeginFrame` and the window's own events) and before the widgets route it
    /// (`UiSystem::ProcessInput`); `dt` is the frame time the scene is about to step by.
    void Step(Scene& scene, float dt);

    bool Finished() const { return _finished; }
    int ExitCode() const { return _exitCode; }
    /// Why the script stopped ("script.txt:7: tap-widget _shopButton: the widget is hidden"),
    /// or a short note when it ran to its end.
    const std::string& Message() const { return _message; }

    const std::vector<Command>& Commands() const { return _commands; }
    /// True when some line takes a picture, so the run must draw even without a window.
    bool TakesScreenshots() const;
    /// Line of the command being played (0 before the first and after the last).
    int CurrentLine() const;

private:
    /// Runs the current command for this frame; true when it is done and the next may start
    /// in the same frame.
    bool Run(Command& c, Scene& scene, Input& input, UiSystem* ui, float dt);
    void Fail(const Command& c, const std::string& reason);
    /// The visible texts under `o` (but for the exempt objects) that the pseudo-translation did
    /// not mark, each as its object's name and the text.
    static void CollectUntranslated(const SceneObject& o, const std::vector<std::string>& exempt,
                                    std::vector<std::string>& out);
    /// Whether the widget or scene object `name` is visible (false when there is none).
    static bool IsShown(Scene& scene, UiSystem* ui, const std::string& name);
    void Finish(const std::string& message);
    /// The position given by the numbers at `first` and `first + 1`.
    Vec2 ToScreen(UiSystem* ui, const Command& c, std::size_t first) const;
    /// The visible widget a command names, laid out; null after failing the command.
    UiWidget* VisibleWidget(const Command& c, UiSystem* ui);
    /// Aims the pointer at the centre of the visible widget a command names; false after failing
    /// the command.
    bool AimAtWidget(const Command& c, UiSystem* ui);
    /// Aims the pointer at where the camera shows the active scene object `name`; false after
    /// failing the command.
    bool AimAtObject(const Command& c, Scene& scene, const std::string& name);
    /// `expect-layout`: true once checked (or failed).
    bool CheckLayout(const Command& c, UiSystem* ui, float dt);

    std::vector<Command> _commands;
    std::string _source = "script";
    std::function<bool(const std::string&)> _screenshot;
    RaiseHandler _raise;
    std::size_t _next = 0;
    // State of the command in progress.
    int _phase = 0;
    double _elapsed = 0.0;
    double _sinceTap = 0.0;
    Vec2 _from{};
    Vec2 _to{};
    bool _finished = false;
    int _exitCode = EXIT_OK;
    std::string _message;
};

}  // namespace Engine
