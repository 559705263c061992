#pragma once

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UiPainter.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

/// The two font files the interface uses: DejaVu Sans, regular and bold.
struct UiFontFiles {
    static constexpr const char* REGULAR_NAME = "DejaVuSans.ttf";
    static constexpr const char* BOLD_NAME = "DejaVuSans-Bold.ttf";

    std::string regular;
    std::string bold;

    /// Folders searched in order: `extraDirs`, the game's shipped "fonts" folder, then the usual
    /// system font folders (fonts-dejavu-core installs into /usr/share/fonts/truetype/dejavu).
    static std::vector<std::string> SearchDirs(const std::vector<std::string>& extraDirs = {});
    /// Finds both files; none, with the places looked at in `error`, when the regular face is
    /// missing. A missing bold face falls back to the regular one.
    static std::optional<UiFontFiles> Locate(std::string& error,
                                             const std::vector<std::string>& extraDirs = {});
    /// The same, looking only in `dirs`.
    static std::optional<UiFontFiles> LocateIn(const std::vector<std::string>& dirs, std::string& error);
};

/// Measures text with the real font through SDL_ttf, and opens the fonts the SDL painter draws
/// with. Fonts are opened per pixel size, on first use, and the least used are closed when many
/// sizes are open (scale animations ask for many sizes).
class TtfTextEngine : public UiTextEngine {
public:
    static constexpr std::size_t MAX_OPEN_FONTS = 24;

    /// Starts SDL_ttf and checks that the files open; null with the reason in `error`.
    static std::unique_ptr<TtfTextEngine> Create(const UiFontFiles& files, std::string& error);
    ~TtfTextEngine() override;
    TtfTextEngine(const TtfTextEngine&) = delete;
    TtfTextEngine& operator=(const TtfTextEngine&) = delete;

    Vec2 Measure(std::string_view utf8, float size, bool bold) override;
    float LineHeight(float size, bool bold) override;

    /// The font at a whole pixel size (at least 1), or null if it cannot be opened.
    TTF_Font* Font(int pixelSize, bool bold);
    std::size_t OpenFontCount() const { return _fonts.size(); }

private:
    explicit TtfTextEngine(UiFontFiles files) : _files(std::move(files)) {}

    using Key = std::pair<int, bool>;
    UiFontFiles _files;
    std::map<Key, TTF_Font*> _fonts;
    std::list<Key> _recent;  // most recently used first
};

}  // namespace Engine
