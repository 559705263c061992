/*
 * Finds the two font files on disk, opens them through SDL_ttf at whole pixel sizes and measures
 * text with them. LocateIn yields the paths, Create starts the library and proves that the regular
 * face opens, and both measuring methods then go through Font, which keeps a small cache of open
 * sizes. The map owns the open fonts while the list holds the same keys in order of use, so the
 * two have to change together.
 */
#include "engine/ui/UiFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/AppFolders.h"
#include "engine/Log.h"

namespace Engine {

std::vector<std::string> UiFontFiles::SearchDirs(const std::vector<std::string>& extraDirs) {
    // The order is the priority: the first folder that holds a file wins, so the caller's folders
    // override the shipped and system ones.
    std::vector<std::string> dirs = extraDirs;
    const std::string shipped = AppFolders::ShippedDir("assets");
    if (!shipped.empty()) {
        dirs.push_back(shipped + "/fonts");
    }
    dirs.push_back("/usr/share/fonts/truetype/dejavu");
    dirs.push_back("/usr/share/fonts/dejavu");
    dirs.push_back("/usr/share/fonts/TTF");
    dirs.push_back("/usr/local/share/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
        dirs.push_back(std::string(home) + "/.fonts");
    }
    return dirs;
}

std::optional<UiFontFiles> UiFontFiles::Locate(std::string& error,
                                               const std::vector<std::string>& extraDirs) {
    return LocateIn(SearchDirs(extraDirs), error);
}

std::optional<UiFontFiles> UiFontFiles::LocateIn(const std::vector<std::string>& dirs, std::string& error) {
    auto find = [&](const char* name) -> std::string {
        for (const std::string& dir : dirs) {
            // With an error code, a folder that cannot be read counts as a miss instead of
            // throwing.
            std::error_code ec;
            const std::filesystem::path p = std::filesystem::path(dir) / name;
            if (std::filesystem::is_regular_file(p, ec)) {
                return p.string();
            }
        }
        return {};
    };
    UiFontFiles files;
    files.regular = find(REGULAR_NAME);
    if (files.regular.empty()) {
        std::string looked;
        for (const std::string& dir : dirs) {
            looked += (looked.empty() ? "" : ", ") + dir;
        }
        error = std::string("Font not found: ") + REGULAR_NAME + " (looked in " + looked +
                "); install the DejaVu fonts (package fonts-dejavu-core) or put the file in assets/fonts";
        return std::nullopt;
    }
    files.bold = find(BOLD_NAME);
    if (files.bold.empty()) {
        Log::Warning(std::string("Font not found: ") + BOLD_NAME + "; bold text uses the regular face");
        files.bold = files.regular;
    }
    return files;
}

std::unique_ptr<TtfTextEngine> TtfTextEngine::Create(const UiFontFiles& files, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("Cannot start the font renderer: ") + TTF_GetError();
        return nullptr;
    }
    // From here on the destructor balances TTF_Init, also when the probe below fails.
    std::unique_ptr<TtfTextEngine> engine(new TtfTextEngine(files));
    if (!engine->Font(32, false)) {
        error = "Cannot open the font " + files.regular + ": " + TTF_GetError();
        return nullptr;
    }
    return engine;
}

// The fonts go first, because they must not be closed once SDL_ttf has shut down.
TtfTextEngine::~TtfTextEngine() {
    for (auto& [key, font] : _fonts) {
        TTF_CloseFont(font);
    }
    _fonts.clear();
    TTF_Quit();
}

TTF_Font* TtfTextEngine::Font(int pixelSize, bool bold) {
    const Key key{std::clamp(pixelSize, 1, 1024), bold};
    auto it = _fonts.find(key);
    if (it != _fonts.end()) {
        _recent.remove(key);
        _recent.push_front(key);
        return it->second;
    }
    const std::string& path = bold ? _files.bold : _files.regular;
    TTF_Font* font = TTF_OpenFont(path.c_str(), key.first);
    if (!font) {
        return nullptr;
    }
    // The new font is already open here, so a failed open evicts nothing. Eviction closes the font
    // longest unused, so a pointer kept from an earlier call may dangle after this one.
    if (_fonts.size() >= MAX_OPEN_FONTS && !_recent.empty()) {
        const Key old = _recent.back();
        _recent.pop_back();
        TTF_CloseFont(_fonts[old]);
        _fonts.erase(old);
    }
    _fonts[key] = font;
    _recent.push_front(key);
    return font;
}

Vec2 TtfTextEngine::Measure(std::string_view utf8, float size, bool bold) {
    const int px = std::max(1, int(std::lround(size)));
    TTF_Font* font = Font(px, bold);
    if (!font) {
        return ApproximateTextEngine().Measure(utf8, size, bold);
    }
    int w = 0;
    int h = 0;
    // SDL_ttf wants a null-terminated string, which a string_view does not promise.
    const std::string text(utf8);
    if (!text.empty()) {
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
    }
    // Measured at the rounded size; scaled back to the size asked for.
    const float k = size / float(px);
    // A size of 20.4 is measured at 20 and scaled by 1.02, so 100 pixels become 102. The height is
    // the font's line skip, so empty text has width 0 but still a line's height.
    return {float(w) * k, float(TTF_FontLineSkip(font)) * k};
}

float TtfTextEngine::LineHeight(float size, bool bold) {
    const int px = std::max(1, int(std::lround(size)));
    TTF_Font* font = Font(px, bold);
    if (!font) {
        return ApproximateTextEngine().LineHeight(size, bold);
    }
    return float(TTF_FontLineSkip(font)) * size / float(px);
}

}  // namespace Engine
