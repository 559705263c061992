/*
 * Picks a language, reads its catalogue and serves text lookups from whichever translation is
 * installed. Load turns the setting or the environment into candidate names, and the first one
 * with a file decides the result. A Scope then puts that translation on a shared list and
 * publishes its address, which Tr and TrFormat read through Current. Changes to the list happen
 * under a lock, while lookups take only an atomic load.
 */
#include "engine/Translation.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>

#include "engine/Log.h"
#include "engine/PseudoTranslation.h"

namespace Engine {

namespace {

const Translation kEnglish;
// The installed translations, latest last; the current one is read without the lock.
std::mutex g_scopesLock;
std::vector<const Translation*> g_scopes;
std::atomic<const Translation*> g_current{&kEnglish};

// The caller must hold g_scopesLock, since the list is read here. The release store pairs with the
// acquire load in Current, so a thread that sees the new pointer also sees the finished
// translation behind it.
void Publish() {
    g_current.store(g_scopes.empty() ? &kEnglish : g_scopes.back(), std::memory_order_release);
}

// Expects a name already cut at "." or "@". The rfind from position 0 is a prefix test: "en_GB"
// matches, "eng" does not.
bool IsEnglish(std::string_view name) {
    return name == "C" || name == "POSIX" || name == "en" || name.rfind("en_", 0) == 0;
}

/// "de_DE.UTF-8@euro" -> "de_DE"; empty when the name is not a language name such as "de",
/// "pt_BR" or "es_419", so that no stray text ever becomes a file path.
std::string LanguageName(std::string_view name) {
    const std::size_t cut = name.find_first_of(".@");
    if (cut != std::string_view::npos) {
        name = name.substr(0, cut);
    }
    const std::size_t underscore = name.find('_');
    // Without an underscore the position is npos and the whole name is taken as the language.
    const std::string_view language = name.substr(0, underscore);
    if (language.size() < 2 || language.size() > 3) {
        return {};
    }
    for (char c : language) {
        // The cast matters because the character tests are undefined for negative char values.
        if (!std::islower(static_cast<unsigned char>(c))) {
            return {};
        }
    }
    if (underscore != std::string_view::npos) {
        const std::string_view region = name.substr(underscore + 1);
        if (region.size() < 2 || region.size() > 3) {
            return {};
        }
        for (char c : region) {
            if (!std::isupper(static_cast<unsigned char>(c)) &&
                !std::isdigit(static_cast<unsigned char>(c))) {
                return {};
            }
        }
    }
    return std::string(name);
}

/// Adds the candidates of one colon-separated list; false once English ends the search.
bool AddCandidates(std::string_view list, std::vector<std::string>& out) {
    // Takes one item per turn and shortens the list before any continue, so the loop always ends.
    // "de_DE:en:fr" adds "de_DE" and "de", then stops at "en"; "fr" is not tried.
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view item = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        if (item.empty()) {
            continue;
        }
        const std::string_view base = item.substr(0, item.find_first_of(".@"));
        if (IsEnglish(base)) {
            return false;
        }
        const std::string name = LanguageName(item);
        if (name.empty()) {
            continue;
        }
        // The full name goes before the bare language so that a regional catalogue wins. For a
        // plain "de" both entries are equal and the duplicate check drops the second.
        for (const std::string& candidate : {name, name.substr(0, name.find('_'))}) {
            if (std::find(out.begin(), out.end(), candidate) == out.end()) {
                out.push_back(candidate);
            }
        }
    }
    return true;
}

std::string JoinedWithOr(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Three names come out as "de_DE, de or fr", two as "de_DE or de".
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return text;
}

}  // namespace

Translation Translation::Pseudo() {
    Translation t;
    t._kind = Kind::Pseudo;
    t._language = PSEUDO;
    return t;
}

Translation Translation::FromCatalogue(std::string language, PoCatalogue catalogue) {
    Translation t;
    t._kind = Kind::Catalogue;
    t._language = std::move(language);
    // Held as shared and const, so copies of the translation use one catalogue instead of
    // duplicating it.
    t._catalogue = std::make_shared<const PoCatalogue>(std::move(catalogue));
    return t;
}

std::string Translation::Translate(std::string_view english) const {
    // Gettext catalogues keep their header under the empty text, so an empty input is answered
    // before any lookup.
    if (english.empty()) {
        return {};
    }
    switch (_kind) {
        case Kind::English:
            break;
        case Kind::Pseudo:
            return PseudoTranslation::Apply(english);
        case Kind::Catalogue:
            if (const std::string* translated = _catalogue->Find(english)) {
                return *translated;
            }
            break;
    }
    return std::string(english);
}

std::vector<std::string> Translation::Candidates(std::string_view setting, const Environment& environment) {
    std::vector<std::string> out;
    // A setting that is given shuts out the environment entirely, even when none of its names is
    // usable.
    if (!setting.empty()) {
        AddCandidates(setting, out);
        return out;
    }
    auto variable = [&](const char* name) -> std::string_view {
        const char* value = environment ? environment(name) : nullptr;
        // A string_view must not be built from a null pointer, so an unset variable becomes an
        // empty one.
        return value ? std::string_view(value) : std::string_view();
    };
    // English inside LANGUAGE ends the search here, before the locale variables are looked at.
    if (!AddCandidates(variable("LANGUAGE"), out)) {
        return out;
    }
    // Only the first non-empty variable counts, and its names go after those of LANGUAGE. With
    // LANGUAGE=fr and LANG=de_DE.UTF-8 the result is fr, de_DE, de.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!variable(name).empty()) {
            AddCandidates(variable(name), out);
            break;
        }
    }
    return out;
}

Translation Translation::Load(std::string_view setting, const std::string& localeDir,
                              const Environment& environment) {
    if (setting == PSEUDO) {
        Log::Info("Texts in the pseudo-translation: every text longer, accented and bracketed");
        return Pseudo();
    }
    const std::vector<std::string> candidates = Candidates(setting, environment);
    for (const std::string& language : candidates) {
        const std::string path = localeDir + "/" + language + ".po";
        std::error_code ec;
        // The error_code form reports trouble without throwing, so an unreadable path counts as no
        // file and the next candidate is tried.
        if (!std::filesystem::is_regular_file(path, ec)) {
            continue;
        }
        std::string error;
        std::optional<PoCatalogue> catalogue = PoCatalogue::ReadFile(path, error);
        // Unlike an absent file, one that cannot be read ends the search: later candidates are not
        // tried.
        if (!catalogue) {
            Log::Error(error + "; the texts stay in English");
            return {};
        }
        Log::Info("Texts in " + language + ": " + std::to_string(catalogue->TranslatedCount()) +
                  " translated in " + path);
        // The catalogue is moved from here, so the count in the log line has to be taken before.
        return FromCatalogue(language, std::move(*catalogue));
    }
    if (!candidates.empty()) {
        const std::string message = "No catalogue for " + JoinedWithOr(candidates) + " in " + localeDir +
                                    ": the texts stay in English";
        // A language asked for in the setting earns a warning; one merely found in the environment
        // is only noted.
        if (!setting.empty()) {
            Log::Warning(message);
        } else {
            Log::Info(message);
        }
    } else if (!setting.empty() && !IsEnglish(setting.substr(0, setting.find_first_of(".@")))) {
        Log::Warning("The language setting \"" + std::string(setting) +
                     "\" names no language (such as de or pt_BR): the texts stay in English");
    }
    return {};
}

bool Translation::IsLanguageSetting(std::string_view value) {
    if (value.empty() || value == PSEUDO) {
        return true;
    }
    // Stricter than AddCandidates, which skips names it cannot use: one bad item refuses the whole
    // value. "pseudo" is accepted only on its own, since in a list it is too long for a language
    // name.
    while (!value.empty()) {
        const std::size_t colon = value.find(':');
        const std::string_view item = value.substr(0, colon);
        if (!IsEnglish(item.substr(0, item.find_first_of(".@"))) && LanguageName(item).empty()) {
            return false;
        }
        value = colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
    }
    return true;
}

const Translation& Translation::Current() {
    return *g_current.load(std::memory_order_acquire);
}

// The translation lives on the heap so that its address, which the list and the current pointer
// hold, stays fixed for the life of the scope.
Translation::Scope::Scope(Translation translation)
    : _translation(std::make_unique<Translation>(std::move(translation))) {
    const std::lock_guard lock(g_scopesLock);
    g_scopes.push_back(_translation.get());
    Publish();
}

Translation::Scope::~Scope() {
    const std::lock_guard lock(g_scopesLock);
    // Searches by address instead of dropping the last entry, so scopes may end in any order.
    // Publishing happens before the member is freed, but a reference obtained earlier from Current
    // must not be used after its scope ends.
    g_scopes.erase(std::find(g_scopes.begin(), g_scopes.end(), _translation.get()));
    Publish();
}

std::string Tr(std::string_view english) {
    return Translation::Current().Translate(english);
}

std::string TrFormat(std::string_view english, std::initializer_list<std::string_view> values) {
    const std::string text = Tr(english);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            std::size_t j = i + 1;
            std::size_t index = 0;
            // Reads at most three digits, which keeps the index small; "{1234}" is therefore left
            // as text.
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && j - i < 4) {
                index = index * 10 + std::size_t(text[j] - '0');
                ++j;
            }
            // "{}" has no digit and falls through to be copied literally. In "Remove {0}?" the
            // brace is at 7 and j stops at 9, so i jumps to 9 and the loop goes on with "?".
            // Inserted values are not scanned again, so braces inside them are harmless.
            if (j > i + 1 && j < text.size() && text[j] == '}' && index < values.size()) {
                out += values.begin()[index];
                i = j;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace Engine
