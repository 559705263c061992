#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PoCatalogue.h"

namespace Engine {

/// The language the player reads. Every text a player sees is written in English in the code
/// or the content and looked up here, keyed by that English text, on its way to the screen
/// (`Tr`); English is the source, so a text without a translation simply stays as written.
///
/// Translations are GNU gettext catalogues, `<locale folder>/<language>.po`, chosen at start by
/// the `language` setting or, without one, by the environment as gettext reads it (LANGUAGE, a
/// colon-separated list of preferences, then LC_ALL, LC_MESSAGES and LANG). The language
/// "pseudo" is the made-up one of `PseudoTranslation`, for checking the layout.
///
/// One translation serves the whole run: it is chosen before the scene is built and installed
/// for the game's lifetime (`Scope`), so that any code, however deep, can look a text up without
/// being handed a catalogue; nothing changes it while the game runs.
class Translation {
public:
    enum class Kind { English, Catalogue, Pseudo };

    static constexpr const char* ENGLISH = "en";
    static constexpr const char* PSEUDO = "pseudo";

    /// English: every text as written.
    Translation() = default;
    static Translation Pseudo();
    static Translation FromCatalogue(std::string language, PoCatalogue catalogue);

    Kind GetKind() const { return _kind; }
    /// "en", "pseudo", or the language of the catalogue ("de", "pt_BR").
    const std::string& Language() const { return _language; }
    std::string Translate(std::string_view english) const;

    /// Reads the environment; `std::getenv` in the game, a table in tests.
    using Environment = std::function<const char*(const char* name)>;

    /// The languages to try, most wanted first: the setting's when given, else the
    /// environment's. "de_DE.UTF-8" asks for "de_DE", then "de". English (en, en_GB, C, POSIX)
    /// ends the list, since the source texts need no catalogue. Names that are not language
    /// names (a path, a stray word) are skipped.
    static std::vector<std::string> Candidates(std::string_view setting, const Environment& environment);

    /// True for what the `language` setting accepts: empty (the environment decides), "pseudo",
    /// or a colon-separated list of language names ("de", "pt_BR", "de_DE.UTF-8", "en", "C").
    static bool IsLanguageSetting(std::string_view value);

    /// Chooses and reads the translation, logging one line when it is not English: which
    /// catalogue was read, or why none could be (no file for the language, or a malformed one,
    /// named with its line); the game then plays in English.
    static Translation Load(std::string_view setting, const std::string& localeDir,
                            const Environment& environment);

    /// The translation `Tr` uses: English until a `Scope` installs another.
    static const Translation& Current();

    /// Installs a translation for its lifetime (the game's run, or a test). The latest scope
    /// alive is the current translation; when it ends, the one installed before it is again.
    class Scope {
    public:
        explicit Scope(Translation translation);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::unique_ptr<Translation> _translation;
    };

private:
    Kind _kind = Kind::English;
    std::string _language = ENGLISH;
    std::shared_ptr<const PoCatalogue> _catalogue;
};

/// The player's language version of a text written in English.
std::string Tr(std::string_view english);

/// A translated text with its placeholders {0}, {1}... replaced by `values`, in that order: the
/// whole sentence is translated first, so a translation may move the values where its grammar
/// wants them ("Remove {0}?" -> "{0} entfernen?"). A placeholder without a value stays as it is.
std::string TrFormat(std::string_view english, std::initializer_list<std::string_view> values);

/// Marks an English text for translation where it is defined (a constant) but shown elsewhere:
/// it is returned as it is, and the code that shows it passes it through `Tr`. The catalogue
/// template's extraction looks for both.
constexpr const char* TrMark(const char* english) {
    return english;
}

}  // namespace Engine
