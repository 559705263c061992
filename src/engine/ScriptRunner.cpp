/*
 * Plays a text script of input actions and checks into a running scene, and ends with an exit code
 * and a message. LoadText turns the lines into commands and checks their shape and numbers, so
 * that Run can index a command's numbers without testing them again. Step calls Run on the current
 * command once per frame until Run returns true, then moves on to the next. A command that spans
 * frames keeps its place in _phase, _elapsed, _sinceTap, _from and _to. Fail and Finish both set
 * _finished, after which Step does nothing until another script is loaded.
 */
#include "engine/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Camera2D.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PseudoTranslation.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Translation.h"
#include "engine/ui/UiLayoutCheck.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiWidget.h"

namespace Engine {

namespace {

// Runs of blanks count as one separator, so no token is ever empty. The blanks are the same three
// characters that Trim strips, so a trimmed, non-empty line yields at least one token and LoadText
// may read tokens[0] without a check.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    std::string current;
    for (char ch : line) {
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (!current.empty()) {
                out.push_back(current);
                current.clear();
            }
        } else {
            current += ch;
        }
    }
    if (!current.empty()) {
        out.push_back(current);
    }
    return out;
}

// Takes a token only if the whole of it is one finite number. from_chars ignores the locale, so
// "0.5" reads the same on every machine.
std::optional<float> Number(const std::string& token) {
    float v = 0.0f;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, v);
    // Stopping before the end rejects "12px"; the finite test rejects "inf" and "nan", which
    // from_chars accepts and which would upset the later comparisons with elapsed time.
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

/// Whether the command's number at `index` is a screen position (the only numbers that may be
/// written as "%"; a widget drag's fractions are already shares, of the widget).
bool IsPosition(ScriptRunner::Command::Kind kind, std::size_t index) {
    using Kind = ScriptRunner::Command::Kind;
    // The index counts the numbers parsed so far, not the tokens. In "wheel -1 50% 50%" the amount
    // is number 0, so the position is numbers 1 and 2; in "tap-until 50% 50% Panel 10" the name is
    // not counted and the 10 is number 2, which is no position.
    switch (kind) {
        case Kind::Tap:
        case Kind::Hold:
        case Kind::TapUntil:
            return index < 2;
        case Kind::Drag:
            return index < 4;
        case Kind::Wheel:
            return index == 1 || index == 2;
        default:
            return false;
    }
}

std::string Trim(std::string_view s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) {
        return {};
    }
    const auto b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

std::string Seconds(float seconds) {
    std::ostringstream out;
    // A stream drops trailing zeros, so 2.5 gives "2.5 seconds", where std::to_string would give
    // "2.500000".
    out << seconds << (seconds == 1.0f ? " second" : " seconds");
    return out.str();
}

/// Time between the taps of `tap-until`: long enough for what a tap opens to show.
constexpr double RETAP_SECONDS = 0.5;
/// How many texts that skip the catalogue a failed `expect-translated` names.
constexpr std::size_t MAX_LISTED_TEXTS = 5;

/// The first object of that name, depth first in scene order, that is active in the hierarchy.
SceneObject* FindActiveIn(SceneObject& o, const std::string& name) {
    // An inactive object hides its whole subtree from the search. Since the walk starts at the
    // roots, testing only the object's own flag at each level is enough to know that a match is
    // active in the hierarchy.
    if (!o.IsActiveSelf()) {
        return nullptr;
    }
    if (o.Name() == name) {
        return &o;
    }
    for (const auto& child : o.Children()) {
        if (SceneObject* found = FindActiveIn(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

SceneObject* FindActive(const Scene& scene, const std::string& name) {
    for (const auto& root : scene.Roots()) {
        if (SceneObject* found = FindActiveIn(*root, name)) {
            return found;
        }
    }
    return nullptr;
}

/// How each command is written: its name and the numbers it takes.
struct Syntax {
    const char* word;
    ScriptRunner::Command::Kind kind;
    // Read only for commands whose token count follows from it: the default case in LoadText
    // expects this many plus the word, and the widget drag and hold one more for the name.
    // Commands with their own case there fix the count themselves.
    int numbers;
    const char* usage;
};

// Looked up by exact word, so "tap" never matches "tap-widget" and the order of the rows does not
// matter. A new kind needs a row here, its parsing in LoadText and a case in Run.
constexpr Syntax SYNTAX[] = {
    {"wait", ScriptRunner::Command::Kind::Wait, 1, "wait SECONDS"},
    {"tap", ScriptRunner::Command::Kind::Tap, 2, "tap X Y"},
    {"tap-widget", ScriptRunner::Command::Kind::TapWidget, 0, "tap-widget NAME"},
    {"tap-object", ScriptRunner::Command::Kind::TapObject, 0, "tap-object NAME"},
    {"drag", ScriptRunner::Command::Kind::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"},
    {"drag-widget", ScriptRunner::Command::Kind::DragWidget, 5, "drag-widget NAME FX1 FY1 FX2 FY2 SECONDS"},
    {"hold", ScriptRunner::Command::Kind::Hold, 3, "hold X Y SECONDS"},
    {"hold-widget", ScriptRunner::Command::Kind::HoldWidget, 1, "hold-widget NAME SECONDS"},
    {"wheel", ScriptRunner::Command::Kind::Wheel, 1, "wheel DY [X Y]"},
    {"key", ScriptRunner::Command::Kind::KeyBack, 0, "key back|enter|backspace"},
    {"type", ScriptRunner::Command::Kind::Type, 0, "type TEXT"},
    {"screenshot", ScriptRunner::Command::Kind::Screenshot, 0, "screenshot FILE"},
    {"expect-widget", ScriptRunner::Command::Kind::ExpectWidget, 0, "expect-widget NAME visible|hidden"},
    {"expect-text", ScriptRunner::Command::Kind::ExpectText, 0, "expect-text NAME TEXT"},
    {"wait-for", ScriptRunner::Command::Kind::WaitFor, 1, "wait-for NAME visible|hidden SECONDS"},
    {"tap-until", ScriptRunner::Command::Kind::TapUntil, 3, "tap-until X Y NAME SECONDS"},
    {"tap-object-until", ScriptRunner::Command::Kind::TapObjectUntil, 1,
     "tap-object-until OBJECT NAME SECONDS"},
    {"expect-layout", ScriptRunner::Command::Kind::ExpectLayout, 0, "expect-layout NAME"},
    {"raise", ScriptRunner::Command::Kind::Raise, 0, "raise NAME"},
    {"expect-translated", ScriptRunner::Command::Kind::ExpectTranslated, 0, "expect-translated [NAME...]"},
    {"quit", ScriptRunner::Command::Kind::Quit, 0, "quit"},
};

/// The widget a script names: "NAME", or "NAME/CHILD/…" for a widget inside a named one (an
/// entry's label, say), found by the names of the objects on the way down.
UiWidget* FindWidget(UiSystem* ui, const std::string& path) {
    if (ui == nullptr) {
        return nullptr;
    }
    // With no slash, find gives npos and substr(0, npos) is the whole path, so a plain name goes
    // straight to the interface's own lookup.
    const std::size_t slash = path.find('/');
    UiWidget* widget = ui->Find(path.substr(0, slash));
    if (widget == nullptr || slash == std::string::npos) {
        return widget;
    }
    SceneObject* object = &widget->Object();
    std::size_t start = slash + 1;
    // Takes one path part per round. For "Menu/Row/Label" the interface finds Menu, then FindChild
    // is asked for Row and, on the result, for Label. A part that is not found makes the object
    // null and ends the walk.
    while (object != nullptr && start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        object = object->FindChild(path.substr(start, end - start));
        start = end + 1;
    }
    // An object that exists but carries no UiWidget gives null too, so callers cannot tell it from
    // a wrong name.
    return object ? object->GetComponent<UiWidget>() : nullptr;
}

}  // namespace

// Returns an error text on failure and nothing on success, as LoadText does. The file is read in
// binary, so a Windows line end leaves a '\r' on each line, which Trim removes.
std::optional<std::string> ScriptRunner::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "Cannot read the input script " + path;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

// Resets the whole run before parsing, so one runner can play several scripts in turn. Parsing
// stops at the first bad line and returns its message; the commands read before that line stay in
// the list, so check the result before calling Step.
std::optional<std::string> ScriptRunner::LoadText(std::string_view text, const std::string& sourceName) {
    _commands.clear();
    _source = sourceName;
    _next = 0;
    _phase = 0;
    _elapsed = 0.0;
    _finished = false;
    _exitCode = EXIT_OK;
    _message.clear();

    int lineNumber = 0;
    std::size_t start = 0;
    // The bound is inclusive so that a last line without a newline is still read. For a text
    // ending in a newline, start equals the size, the last piece is empty, and the loop leaves
    // through the break for empty lines.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // The comment is cut before anything else is looked at, so a '#' ends the line even inside
        // the text of `type` or `expect-text`. Neither can contain that character.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        const std::vector<std::string> tokens = Tokens(line);
        const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
        const Syntax* syntax = nullptr;
        for (const Syntax& s : SYNTAX) {
            if (tokens[0] == s.word) {
                syntax = &s;
                break;
            }
        }
        if (!syntax) {
            return where + "unknown command '" + tokens[0] + "'";
        }
        Command c;
        c.kind = syntax->kind;
        c.line = lineNumber;
        c.text = line;
        const std::string usage = where + "expected '" + syntax->usage + "'";
        // Checks the token count and picks out the names. Numbers are parsed after the switch, so
        // a case here must make sure that every number Run will index is present.
        switch (c.kind) {
            case Command::Kind::TapWidget:
            case Command::Kind::TapObject:
            case Command::Kind::Screenshot:
            case Command::Kind::ExpectLayout:
            case Command::Kind::Raise:
                if (tokens.size() != 2) {
                    return usage;
                }
                c.name = tokens[1];
                break;
            case Command::Kind::ExpectWidget:
            case Command::Kind::WaitFor: {
                // NAME visible|hidden, and how long to wait for it.
                const std::size_t count = c.kind == Command::Kind::WaitFor ? 4 : 3;
                if (tokens.size() != count || (tokens[2] != "visible" && tokens[2] != "hidden")) {
                    return usage;
                }
                c.name = tokens[1];
                c.expectVisible = tokens[2] == "visible";
                break;
            }
            case Command::Kind::ExpectText: {
                if (tokens.size() < 2) {
                    return usage;
                }
                c.name = tokens[1];
                // The text is the rest of the line as written, inner spaces kept.
                const std::size_t nameAt = line.find(tokens[1], tokens[0].size());
                // The search for the name started behind the command word, or a widget called
                // "text" would be found inside "expect-text". For "expect-text Title Hello  World"
                // this keeps "Hello  World" with both spaces. With nothing after the name, the
                // expected text is empty, which is allowed.
                c.expectedText = Trim(std::string_view(line).substr(nameAt + tokens[1].size()));
                break;
            }
            case Command::Kind::TapUntil:
                if (tokens.size() != 5) {
                    return usage;
                }
                c.name = tokens[3];
                break;
            case Command::Kind::TapObjectUntil:
                if (tokens.size() != 4) {
                    return usage;
                }
                c.object = tokens[1];
                c.name = tokens[2];
                break;
            case Command::Kind::KeyBack:
                if (tokens.size() != 2 ||
                    (tokens[1] != "back" && tokens[1] != "enter" && tokens[1] != "backspace")) {
                    return usage;
                }
                c.name = tokens[1];
                break;
            case Command::Kind::Type: {
                // Everything after the word, spaces inside kept as written.
                const std::string rest = line.substr(std::string("type").size());
                const std::size_t first = rest.find_first_not_of(" \t");
                if (first == std::string::npos) {
                    return usage;
                }
                c.name = rest.substr(first);
                break;
            }
            case Command::Kind::DragWidget:
            case Command::Kind::HoldWidget:
                if (tokens.size() != std::size_t(syntax->numbers) + 2) {
                    return usage;
                }
                c.name = tokens[1];
                break;
            case Command::Kind::Wheel:
                // Either the amount alone or the amount with both coordinates; one coordinate
                // without the other is refused. Run tells the two forms apart by the count of
                // numbers.
                if (tokens.size() != 2 && tokens.size() != 4) {
                    return usage;
                }
                break;
            case Command::Kind::ExpectTranslated:
                // The names are optional. Without them the list is empty and no part of the scene
                // is skipped.
                c.exempt.assign(tokens.begin() + 1, tokens.end());
                break;
            default:
                if (tokens.size() != std::size_t(syntax->numbers) + 1) {
                    return usage;
                }
                break;
        }
        // These commands hold no numbers, so their tokens must not go through the number parser,
        // which would reject a widget name. A new command with only names belongs in this list
        // too.
        const bool namesOnly = c.kind == Command::Kind::TapWidget || c.kind == Command::Kind::TapObject ||
                               c.kind == Command::Kind::Screenshot || c.kind == Command::Kind::ExpectWidget ||
                               c.kind == Command::Kind::ExpectText || c.kind == Command::Kind::KeyBack ||
                               c.kind == Command::Kind::Type || c.kind == Command::Kind::ExpectLayout ||
                               c.kind == Command::Kind::Raise || c.kind == Command::Kind::ExpectTranslated;
        if (!namesOnly) {
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                // Names that stand among the numbers are skipped here, by token position. In
                // "tap-until 10 20 Panel 5" token 3 is the name, and the numbers become 10, 20 and
                // 5.
                const bool isName =
                    (c.kind == Command::Kind::WaitFor && i <= 2) ||
                    (c.kind == Command::Kind::TapUntil && i == 3) ||
                    (c.kind == Command::Kind::TapObjectUntil && i <= 2) ||
                    ((c.kind == Command::Kind::DragWidget || c.kind == Command::Kind::HoldWidget) && i == 1);
                if (isName) {
                    continue;
                }
                // A lone "%" is not taken as a share; it goes to Number whole and is reported as
                // not a number.
                const bool share = tokens[i].size() > 1 && tokens[i].back() == '%';
                const std::optional<float> v =
                    Number(share ? tokens[i].substr(0, tokens[i].size() - 1) : tokens[i]);
                if (!v) {
                    return where + "'" + tokens[i] + "' is not a number (" + syntax->usage + ")";
                }
                // The size of the list before the push is the index this number is about to get,
                // which is what IsPosition expects.
                if (share && !IsPosition(c.kind, c.numbers.size())) {
                    return where + "'" + tokens[i] + "' is not a position; only positions take % (" +
                           syntax->usage + ")";
                }
                c.numbers.push_back(*v);
                // Kept in step with numbers, one flag for each, because ToScreen reads both with
                // the same index.
                c.shareOfScreen.push_back(share);
            }
        }
        const bool timed = c.kind == Command::Kind::Wait || c.kind == Command::Kind::Drag ||
                           c.kind == Command::Kind::DragWidget || c.kind == Command::Kind::Hold ||
                           c.kind == Command::Kind::HoldWidget || c.kind == Command::Kind::WaitFor ||
                           c.kind == Command::Kind::TapUntil || c.kind == Command::Kind::TapObjectUntil;
        // Each timed command is written with its duration last, so back() finds it however many
        // coordinates come before. Zero is allowed; other numbers, such as a wheel amount, may be
        // negative.
        if (timed && c.numbers.back() < 0.0f) {
            return where + "a duration cannot be negative";
        }
        _commands.push_back(std::move(c));
        if (end == text.size()) {
            break;
        }
    }
    return std::nullopt;
}

int ScriptRunner::CurrentLine() const {
    // Script lines count from 1, so 0 can stand for "no command is running".
    return !_finished && _next < _commands.size() ? _commands[_next].line : 0;
}

// Ends the run, so a script reports only its first failure. Run still returns true after calling
// this; Step then sees _finished and starts no further command.
void ScriptRunner::Fail(const Command& c, const std::string& reason) {
    _finished = true;
    _exitCode = EXIT_FAILED;
    _message = _source + ":" + std::to_string(c.line) + ": " + c.text + ": " + reason;
    Log::Error(_message);
}

void ScriptRunner::Finish(const std::string& message) {
    _finished = true;
    _exitCode = EXIT_OK;
    _message = message;
    Log::Info(_message);
}

// Answers from the loaded commands alone, so it can be asked before the first Step.
bool ScriptRunner::TakesScreenshots() const {
    return std::any_of(_commands.begin(), _commands.end(),
                       [](const Command& c) { return c.kind == Command::Kind::Screenshot; });
}

// Turns the numbers at `first` and `first + 1` into a screen point. A share is taken of the real
// screen size: 50% of a width of 1280 is 640. A plain number is multiplied by the interface scale:
// 100 at scale 2 is 200. Without an interface the reference size stands in for the screen and
// plain numbers pass unscaled.
Vec2 ScriptRunner::ToScreen(UiSystem* ui, const Command& c, std::size_t first) const {
    const Vec2 screen = ui ? ui->ScreenSize() : Vec2{UiSystem::REFERENCE_WIDTH, UiSystem::REFERENCE_HEIGHT};
    auto axis = [&](std::size_t i, float extent) {
        const float v = c.numbers[i];
        if (i < c.shareOfScreen.size() && c.shareOfScreen[i]) {
            return v / 100.0f * extent;
        }
        return ui ? v * ui->Scale() : v;
    };
    return {axis(first, screen.x), axis(first + 1, screen.y)};
}

// A null result means Fail has already been called with the reason, so callers only have to end
// the command.
UiWidget* ScriptRunner::VisibleWidget(const Command& c, UiSystem* ui) {
    if (!ui) {
        Fail(c, "there is no interface in this scene");
        return nullptr;
    }
    UiWidget* w = FindWidget(ui, c.name);
    if (!w) {
        Fail(c, "no widget of that name");
        return nullptr;
    }
    if (!w->IsVisible()) {
        Fail(c, "the widget is hidden");
        return nullptr;
    }
    // Laid out now because callers read ScreenRect right after this, and a widget changed earlier
    // in the frame could still have its old place.
    ui->Layout();
    return w;
}

bool ScriptRunner::AimAtWidget(const Command& c, UiSystem* ui) {
    UiWidget* w = VisibleWidget(c, ui);
    if (!w) {
        return false;
    }
    // Aims at the middle: a rectangle at 100, 40 with size 200 by 60 gives the point 200, 70.
    const Rect r = w->ScreenRect();
    _from = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    return true;
}

// Sets _from to where the object's own position appears through the active camera, not to the
// middle of what it draws. The name is a parameter because `tap-object` keeps it in c.name, while
// `tap-object-until` uses c.name for what should appear and c.object for what to tap.
bool ScriptRunner::AimAtObject(const Command& c, Scene& scene, const std::string& name) {
    SceneObject* target = FindActive(scene, name);
    if (!target) {
        Fail(c, "no active object of that name");
        return false;
    }
    Camera2D* camera = FindActiveCamera(scene);
    if (!camera) {
        Fail(c, "there is no camera to see it through");
        return false;
    }
    _from = camera->WorldToScreen(target->WorldPosition().XY());
    return true;
}

// Returns whether the command is over, not whether the layout passed: a failure is reported
// through Fail and also gives true.
bool ScriptRunner::CheckLayout(const Command& c, UiSystem* ui, float dt) {
    UiWidget* w = VisibleWidget(c, ui);
    if (!w) {
        return true;
    }
    // A panel is read once it has opened.
    if (UiLayoutCheck::IsAnimating(*w) && _elapsed < Command::SETTLE_SECONDS) {
        // Waits one more frame. The time limit keeps a widget that never stops animating from
        // holding up the script; once it has passed, the widget is checked as it stands.
        _elapsed += dt;
        return false;
    }
    const std::vector<UiLayoutCheck::Problem> problems = UiLayoutCheck(*ui).Check(*w);
    if (problems.empty()) {
        return true;
    }
    const Vec2 screen = ui->ScreenSize();
    char size[48];
    std::snprintf(size, sizeof size, "%.0fx%.0f", screen.x, screen.y);
    std::string report = "at " + std::string(size) + ", " + std::to_string(problems.size()) +
                         " layout problem" + (problems.size() == 1 ? "" : "s") + " in " + c.name + ":";
    for (const UiLayoutCheck::Problem& p : problems) {
        report += "\n    " + p.text;
    }
    Fail(c, report);
    return true;
}

// Call once per frame. Commands that end at once, such as the checks, run one after another within
// the same frame, while one that returns false keeps its place until the next call. A script with
// no commands finishes as a success.
void ScriptRunner::Step(Scene& scene, float dt) {
    if (_finished) {
        return;
    }
    Input* input = scene.Service<Input>();
    // No command is to blame here, so the message names only the script and Fail, which needs a
    // command, is not used.
    if (!input) {
        _finished = true;
        _exitCode = EXIT_FAILED;
        _message = _source + ": the scene has no input to play the script into";
        Log::Error(_message);
        return;
    }
    UiSystem* ui = scene.Service<UiSystem>();
    while (!_finished) {
        if (_next >= _commands.size()) {
            Finish(_source + ": script done");
            return;
        }
        if (!Run(_commands[_next], scene, *input, ui, dt)) {
            return;  // the command goes on next frame
        }
        // Must come before the advance: the command may have ended the run through Fail or Finish,
        // and then nothing after it may start.
        if (_finished) {
            return;
        }
        ++_next;
        // Run relies on finding both at zero when a command starts; a leftover phase would skip
        // the press, and leftover time would cut a wait short.
        _phase = 0;
        _elapsed = 0.0;
    }
}

void ScriptRunner::CollectUntranslated(const SceneObject& o, const std::vector<std::string>& exempt,
                                       std::vector<std::string>& out) {
    // An exempt name leaves out the object and everything below it, so naming a panel covers all
    // its texts.
    if (std::find(exempt.begin(), exempt.end(), o.Name()) != exempt.end()) {
        return;
    }
    const UiText* text = o.GetComponent<UiText>();
    // A hidden text is not reported, but its children are still visited.
    if (text && text->IsVisible() && !PseudoTranslation::IsMarked(text->Text())) {
        out.push_back(o.Name() + " \"" + text->Text() + "\"");
    }
    for (const auto& child : o.Children()) {
        CollectUntranslated(*child, exempt, out);
    }
}

// Tells whether a widget or plain scene object of that name is showing. A widget goes first, and
// its visibility alone decides. A name that matches nothing counts as not shown, so `wait-for NAME
// hidden` also succeeds once the thing has been destroyed.
bool ScriptRunner::IsShown(Scene& scene, UiSystem* ui, const std::string& name) {
    if (UiWidget* w = FindWidget(ui, name)) {
        return w->IsVisible();
    }
    const SceneObject* o = scene.Find(name);
    return o && o->IsActiveInHierarchy();
}

// Does one frame of the command and returns true when it is over, whether it passed or failed.
// Commands that feed input return false in the frame they do so, which gives the scene that frame
// to react before the next command looks at the result.
bool ScriptRunner::Run(Command& c, Scene& scene, Input& input, UiSystem* ui, float dt) {
    using Kind = Command::Kind;
    constexpr int pointer = Input::MOUSE_POINTER_ID;
    switch (c.kind) {
        case Kind::Wait:
            // Counted over the frames that follow, so the scene has moved on by the whole wait
            // when the next command starts.
            if (_elapsed >= c.numbers[0]) {
                return true;
            }
            _elapsed += dt;
            return false;

        case Kind::Tap:
        case Kind::TapWidget:
        case Kind::TapObject:
            // Press, release and end fall in three successive frames, so the scene gets a frame
            // with the pointer down and another after the release. The target is worked out only
            // at the press, so the release lands on the same point even if the target has moved.
            if (_phase == 0) {
                if (c.kind == Kind::TapObject) {
                    if (!AimAtObject(c, scene, c.name)) {
                        return true;
                    }
                } else if (c.kind == Kind::TapWidget) {
                    if (!AimAtWidget(c, ui)) {
                        return true;
                    }
                } else {
                    _from = ToScreen(ui, c, 0);
                }
                input.PointerDown(pointer, _from);
                _phase = 1;
                return false;
            }
            if (_phase == 1) {
                input.PointerUp(pointer, _from);
                _phase = 2;
                return false;
            }
            return true;

        case Kind::Drag:
        case Kind::DragWidget:
            if (_phase == 0) {
                if (c.kind == Kind::DragWidget) {
                    UiWidget* w = VisibleWidget(c, ui);
                    if (!w) {
                        return true;
                    }
                    const Rect r = w->ScreenRect();
                    // The fractions are of the widget's rectangle: 0 is the left or top edge, 0.5
                    // the middle and 1 the far edge.
                    _from = {r.x + r.w * c.numbers[0], r.y + r.h * c.numbers[1]};
                    _to = {r.x + r.w * c.numbers[2], r.y + r.h * c.numbers[3]};
                } else {
                    _from = ToScreen(ui, c, 0);
                    _to = ToScreen(ui, c, 2);
                }
                input.PointerDown(pointer, _from);
                _phase = 1;
                return false;
            }
            if (_phase == 1) {
                _elapsed += dt;
                const float seconds = c.numbers[4];
                // A duration of zero jumps to the end in one move and avoids a division by zero.
                // With 1 second and frames of 0.25, the moves come at 0.25, 0.5, 0.75 and 1; the
                // cap at 1 stops a long frame from overshooting the target.
                const float t = seconds > 0.0f ? float(std::min(1.0, _elapsed / seconds)) : 1.0f;
                input.PointerMove(pointer, {Lerp(_from.x, _to.x, t), Lerp(_from.y, _to.y, t)});
                if (t >= 1.0f) {
                    _phase = 2;
                }
                return false;
            }
            if (_phase == 2) {
                // Released one frame after the last move, so the scene sees the pointer resting at
                // the end point while still pressed.
                input.PointerUp(pointer, _to);
                _phase = 3;
                return false;
            }
            return true;

        case Kind::Hold:
        case Kind::HoldWidget:
            if (_phase == 0) {
                if (c.kind == Kind::HoldWidget) {
                    if (!AimAtWidget(c, ui)) {
                        return true;
                    }
                } else {
                    _from = ToScreen(ui, c, 0);
                }
                input.PointerDown(pointer, _from);
                // The frame of the press counts towards the hold. For 0.5 seconds with frames of
                // 0.25, time is 0.25 after the press and 0.5 after the next frame, and the release
                // comes in the third, two full frames after the press.
                _elapsed = dt;
                _phase = 1;
                return false;
            }
            if (_phase == 1) {
                if (_elapsed >= c.numbers.back()) {
                    input.PointerUp(pointer, _from);
                    _phase = 2;
                } else {
                    _elapsed += dt;
                }
                return false;
            }
            return true;

        case Kind::Wheel:
            if (_phase == 0) {
                // Three numbers mean a position was given. The mouse goes there before the wheel
                // turns, so that the turn applies at that point; otherwise it applies wherever the
                // mouse already is.
                if (c.numbers.size() == 3) {
                    input.MouseMove(ToScreen(ui, c, 1));
                }
                input.AddWheel({0.0f, c.numbers[0]});
                _phase = 1;
                return false;
            }
            return true;

        case Kind::KeyBack:
            if (_phase == 0) {
                if (c.name == "enter") {
                    input.PressKey(Input::Key::Enter);
                } else if (c.name == "backspace") {
                    input.PressKey(Input::Key::Backspace);
                } else {
                    input.PressBack();
                }
                _phase = 1;
                return false;
            }
            return true;

        case Kind::Type:
            if (_phase == 0) {
                input.AddText(c.name);
                _phase = 1;
                return false;
            }
            return true;

        case Kind::Screenshot:
            // The callback is optional, and a script that asks for a picture without one fails
            // rather than passing without the file.
            if (!_screenshot) {
                Fail(c, "Cannot take a screenshot without drawing");
                return true;
            }
            if (!_screenshot(c.name)) {
                Fail(c, "the screenshot could not be written");
            }
            return true;

        case Kind::ExpectWidget: {
            UiWidget* w = FindWidget(ui, c.name);
            if (!w) {
                // Unlike `wait-for`, a missing widget fails even when "hidden" is expected, so a
                // misspelt name cannot pass as hidden.
                Fail(c, "no widget of that name");
            } else if (w->IsVisible() != c.expectVisible) {
                Fail(c, w->IsVisible() ? "the widget is visible" : "the widget is hidden");
            }
            return true;
        }

        case Kind::ExpectText: {
            UiWidget* w = FindWidget(ui, c.name);
            // The text must sit on the same object as the named widget. For a label inside a
            // button, the script has to name the label, as in "Button/Label".
            const UiText* label = w ? w->Object().GetComponent<UiText>() : nullptr;
            if (!w) {
                Fail(c, "no widget of that name");
            } else if (!label) {
                Fail(c, "the widget shows no text");
            } else if (label->Text() != c.expectedText) {
                Fail(c, "the text is '" + label->Text() + "'");
            }
            return true;
        }

        case Kind::ExpectTranslated:
            // Only the pseudo translation marks the texts it has passed, so under any other there
            // is nothing to tell them apart by and the check passes without looking.
            if (Translation::Current().GetKind() == Translation::Kind::Pseudo) {
                std::vector<std::string> plain;
                for (const auto& root : scene.Roots()) {
                    CollectUntranslated(*root, c.exempt, plain);
                }
                if (!plain.empty()) {
                    std::string list;
                    // The message gives the full count but names only the first few: with 8 such
                    // texts it says 8 and lists 5.
                    for (std::size_t i = 0; i < plain.size() && i < MAX_LISTED_TEXTS; ++i) {
                        list += (i == 0 ? "" : ", ") + plain[i];
                    }
                    Fail(c, std::to_string(plain.size()) + " shown text(s) skip the catalogue: " + list);
                }
            }
            return true;

        case Kind::WaitFor: {
            // Looked at before the time limit, so a thing that appears in the very last frame
            // still counts, and a limit of 0 means one look.
            if (IsShown(scene, ui, c.name) == c.expectVisible) {
                return true;
            }
            if (_elapsed >= c.numbers[0]) {
                Fail(c, std::string(c.expectVisible ? "still hidden" : "still visible") + " after " +
                            Seconds(c.numbers[0]));
                return true;
            }
            _elapsed += dt;
            return false;
        }

        case Kind::TapUntil:
        case Kind::TapObjectUntil: {
            // Phase 0 presses, 1 releases, 2 waits for what the tap does before looking.
            const float seconds = c.numbers.back();
            if (_phase == 0) {
                if (c.kind == Kind::TapObjectUntil) {
                    // Aimed anew for every tap, so a moving object is followed. If it is gone by a
                    // later tap, the command fails.
                    if (!AimAtObject(c, scene, c.object)) {
                        return true;
                    }
                } else {
                    _from = ToScreen(ui, c, 0);
                }
                input.PointerDown(pointer, _from);
                _phase = 1;
            } else if (_phase == 1) {
                input.PointerUp(pointer, _from);
                _phase = 2;
                // Counted from the release, and set here before phase 2 first reads it, so Step
                // has no need to reset it.
                _sinceTap = 0.0;
            } else if (IsShown(scene, ui, c.name)) {
                // Looked at only in phase 2, so at least one full tap is made even if the thing
                // was already showing.
                return true;
            } else if (_elapsed >= seconds) {
                Fail(c, "still hidden after " + Seconds(seconds));
                return true;
            } else if (_sinceTap >= RETAP_SECONDS) {
                // Goes back to the press within this same frame. The inner call takes the phase 0
                // branch, so it goes no deeper, and it adds this frame's dt itself; returning its
                // result directly keeps the time from being counted twice.
                _phase = 0;
                return Run(c, scene, input, ui, dt);
            } else {
                _sinceTap += dt;
            }
            // Runs on through all the taps, so the limit covers the whole command rather than each
            // try.
            _elapsed += dt;
            return false;
        }

        case Kind::ExpectLayout:
            return CheckLayout(c, ui, dt);

        case Kind::Raise:
            // The callback returns nothing when it accepts the name, or the reason for refusing,
            // which becomes the failure message.
            if (!_raise) {
                Fail(c, "this game raises no prompts for scripts");
            } else if (std::optional<std::string> refusal = _raise(c.name)) {
                Fail(c, *refusal);
            }
            return true;

        case Kind::Quit:
            // Ends the run as a success, and any commands after this line are not played.
            Finish(_source + ":" + std::to_string(c.line) + ": quit");
            return true;
    }
    return true;
}

}  // namespace Engine
