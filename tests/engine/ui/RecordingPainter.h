#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UiPainter.h"

namespace EngineTest {

/// Keeps every paint call of a frame, with the clip in force, so tests can read what the
/// interface drew and where.
class RecordingPainter : public Engine::UiPainter {
public:
    struct Call {
        std::string kind;  // "fill", "image", "text" or "pixels"
        std::string what;  // sprite path or text
        Engine::Rect rect;
        Engine::Color color;
        std::optional<Engine::Rect> clip;
        float size = 0.0f;  // text size
    };

    void BeginPaint() override { calls.clear(); }
    void FillRect(Engine::Rect r, Engine::Color c) override { calls.push_back({"fill", "", r, c, _clip}); }
    void DrawImage(const Engine::Sprite& s, Engine::Rect r, Engine::Color c, bool, float) override {
        calls.push_back({"image", s.path, r, c, _clip});
    }
    void DrawText(std::string_view text, Engine::Vec2 at, const Engine::UiTextStyle& style) override {
        const Engine::Vec2 size = _text.Measure(text, style.size, style.bold);
        calls.push_back(
            {"text", std::string(text), {at.x, at.y, size.x, size.y}, style.color, _clip, style.size});
    }
    void DrawPixels(const Engine::PixelImage&, Engine::Rect r, Engine::Color c) override {
        calls.push_back({"pixels", "", r, c, _clip});
    }
    void SetClip(std::optional<Engine::Rect> clip) override { _clip = clip; }
    Engine::UiTextEngine& Text() override { return _text; }

    std::vector<Call> Of(const std::string& kind) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.kind == kind) {
                out.push_back(c);
            }
        }
        return out;
    }

    std::vector<Call> calls;

private:
    Engine::ApproximateTextEngine _text;
    std::optional<Engine::Rect> _clip;
};

}  // namespace EngineTest
