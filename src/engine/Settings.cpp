/*
 * Turns text from three sources into checked fields of `Settings` and builds the help text. One
 * table of options drives the environment lookup, the parsing of `--key value` and the usage
 * listing, while `Set` holds a branch per setting that validates and stores it. `Load` finds the
 * config path among the arguments first, then feeds the config file, the environment and the
 * arguments to `Set` in that order, so a later source overwrites an earlier one. The first error
 * ends loading, and values applied before it stay in the output.
 */
#include "engine/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/AppFolders.h"
#include "engine/Translation.h"

namespace Engine {

namespace {

/// One option as `--help` and the README list it. `value` names its argument; empty for a flag.
struct OptionHelp {
    // Written without dashes. `Load` derives the environment name from it and `Set` compares
    // against it, so a new row needs a matching branch in `Set`.
    const char* key;
    const char* value;
    // `Usage` splits this at spaces to wrap it, so it carries no line breaks of its own.
    const char* help;
};

// Every option, in the order `--help` lists them. `config` is read before the others and is
// not a setting of its own.
const OptionHelp kOptions[] = {
    {"headless", "", "run without a window"},
    {"seconds", "N", "run N seconds of game time (0 or more), then quit"},
    {"realtime", "", "pace a headless run to the wall clock"},
    {"script", "FILE", "play an input script (positions in 1080x1920 reference pixels)"},
    {"screenshot", "FILE", "write a PNG of the window when quitting"},
    {"time-url", "URL", "server-time service (default https://brindlepot.com)"},
    {"cipher-password", "TEXT", "passphrase of the save files (default Hq3Lp)"},
    {"data-dir", "DIR", "save folder and log file"},
    {"content-dir", "DIR", "authored data folder"},
    {"assets-dir", "DIR", "art folder"},
    {"window", "WxH", "window size (default 540x960)"},
    {"language", "CODE",
     "language of the texts: de, fr, pt_BR..., en, or pseudo for longer marked texts (default: from LANGUAGE "
     "or LANG)"},
    {"worker-threads", "N",
     "threads for background work (default auto: one per processor but one; 0 runs it on the main thread)"},
    {"prefs-file", "FILE", "preferences file (default preferences.json in the config folder)"},
    {"analytics", "MODE",
     "off (default), file (each event a JSON line in analytics.jsonl in the data folder) or http (each event "
     "posted to --analytics-url)"},
    {"analytics-url", "URL", "collector for --analytics http"},
    {"check-content", "", "validate the content folder and exit"},
    {"skip-tutorial", "", "start a new game with every tutorial done"},
    {"ads-game-id-android", "ID", "rewarded-ad game identifier on Android: 7 digits, empty for no ads"},
    {"ads-game-id-ios", "ID", "rewarded-ad game identifier on iOS: 7 digits, empty for no ads"},
    {"ads-placement-android", "ID", "rewarded-ad placement on Android (default Rewarded_Android)"},
    {"ads-placement-ios", "ID", "rewarded-ad placement on iOS (default Rewarded_iOS)"},
    {"ads-test-mode", "", "start the ad service in test mode"},
    {"ads-service", "MODE",
     "how the desktop ad service answers: normal, skip, fail-init, fail-load or fail-show"},
    {"config", "FILE", "read settings from FILE"},
    {"verbose", "", "log debug messages to the console"},
};

// Compares the text exactly, case included. The result points into the static table and stays
// valid for the whole run; null means no such option.
const OptionHelp* FindOption(const std::string& key) {
    for (const OptionHelp& o : kOptions) {
        if (key == o.key) {
            return &o;
        }
    }
    return nullptr;
}

// Strips blanks at both ends and keeps those inside: for " a b " the first and last kept positions
// are 1 and 3, giving the 3 characters "a b". Dropping `\r` lets config files with Windows line
// ends work.
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return "";
    }
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Ignores case. Empty text counts as true, so a config line `headless =` switches the flag on; a
// word outside both lists gives `nullopt`, which the caller turns into an error.
std::optional<bool> ParseBool(const std::string& v) {
    std::string l = v;
    // The `unsigned char` parameter matters: `std::tolower` is undefined for negative values,
    // which a plain `char` can hold for non-ASCII bytes.
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (l.empty() || l == "1" || l == "true" || l == "yes" || l == "on") {
        return true;
    }
    if (l == "0" || l == "false" || l == "no" || l == "off") {
        return false;
    }
    return std::nullopt;
}

// Empty passes, as that is how a platform is set to show no ads; otherwise exactly seven decimal
// digits.
bool IsAdsGameId(const std::string& v) {
    return v.empty() || (v.size() == 7 && std::all_of(v.begin(), v.end(),
                                                      [](unsigned char c) { return std::isdigit(c) != 0; }));
}

// Unlike the game identifier, a placement may not be empty; its length must be 1 to 64.
bool IsAdsPlacement(const std::string& v) {
    return !v.empty() && v.size() <= 64 && std::all_of(v.begin(), v.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
}

// Maps a key to its environment variable, for example "ads-test-mode" to MIREWICK_ADS_TEST_MODE.
std::string EnvName(const std::string& key) {
    std::string n = "MIREWICK_";
    for (char c : key) {
        n += c == '-' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    }
    return n;
}

}  // namespace

// Returns `nullopt` on success. Each branch checks the value before it assigns, so a refused value
// leaves the field as the previous source set it.
std::optional<std::string> Settings::Set(const std::string& key, const std::string& value) {
    // Shared by the on/off options; captures `key` and `value` so that each branch only names its
    // field.
    auto flag = [&](bool& field) -> std::optional<std::string> {
        auto b = ParseBool(value);
        if (!b) {
            return "Option " + key + " expects true or false, got \"" + value + "\"";
        }
        field = *b;
        return std::nullopt;
    };
    if (key == "time-url") {
        // `rfind` with position 0 can match only at the start, which makes it a prefix test that
        // does not search the rest of the text.
        if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
            return "Option time-url expects an http:// or https:// address, got \"" + value + "\"";
        }
        timeUrl = value;
    } else if (key == "cipher-password") {
        cipherPassword = value;
    } else if (key == "data-dir") {
        dataDir = value;
    } else if (key == "content-dir") {
        contentDir = value;
    } else if (key == "assets-dir") {
        assetsDir = value;
    } else if (key == "window") {
        int w = 0, h = 0;
        auto x = value.find('x');
        // The first `x` splits the text: "540x960" gives 540 from before position 3 and 960 from
        // after it. Both sides must lie in 64 to 16384 before either field changes.
        if (x == std::string::npos || std::from_chars(value.data(), value.data() + x, w).ec != std::errc() ||
            std::from_chars(value.data() + x + 1, value.data() + value.size(), h).ec != std::errc() ||
            w < 64 || h < 64 || w > 16384 || h > 16384) {
            return "Option window expects WIDTHxHEIGHT (e.g. 540x960), got \"" + value + "\"";
        }
        windowWidth = w;
        windowHeight = h;
    } else if (key == "language") {
        if (!Translation::IsLanguageSetting(value)) {
            return "Option language expects a language such as de or pt_BR, en, or pseudo, got \"" + value +
                   "\"";
        }
        language = value;
    } else if (key == "seconds") {
        char* end = nullptr;
        // `strtod` stops at the first character it cannot use, so comparing `end` with the end of
        // the text refuses "10s". It also accepts "inf" and "nan", hence the `isfinite` test.
        double s = std::strtod(value.c_str(), &end);
        // A negative count would mean "until quit", which is the default: asking for it is a slip.
        if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(s) || s < 0.0 || s > 1e9) {
            return "Option seconds expects a number of seconds from 0 up, got \"" + value + "\"";
        }
        seconds = s;
    } else if (key == "worker-threads") {
        int n = 0;
        if (value == "auto") {
            // The negative value stands for "auto" in the field; a typed "-1" is refused below, so
            // the word is the only way to ask for it.
            workerThreads = -1;
        } else if (std::from_chars(value.data(), value.data() + value.size(), n).ec == std::errc() &&
                   std::to_string(n) == value && n >= 0 && n <= 256) {
            workerThreads = n;
        } else {
            return "Option worker-threads expects auto or a count from 0 to 256, got \"" + value + "\"";
        }
    } else if (key == "prefs-file") {
        prefsFile = value;
    } else if (key == "analytics") {
        if (value == "off") {
            analytics = Analytics::Off;
        } else if (value == "file") {
            analytics = Analytics::File;
        } else if (value == "http") {
            analytics = Analytics::Http;
        } else {
            return "Option analytics expects off, file or http, got \"" + value + "\"";
        }
    } else if (key == "analytics-url") {
        analyticsUrl = value;
    } else if (key == "script") {
        script = value;
    } else if (key == "screenshot") {
        screenshot = value;
    } else if (key == "headless") {
        return flag(headless);
    } else if (key == "realtime") {
        return flag(realtime);
    } else if (key == "check-content") {
        return flag(checkContent);
    } else if (key == "verbose") {
        return flag(verbose);
    } else if (key == "skip-tutorial") {
        return flag(skipTutorial);
    } else if (key == "ads-game-id-android" || key == "ads-game-id-ios") {
        if (!IsAdsGameId(value)) {
            return "Option " + key + " expects a game identifier of 7 digits, or nothing for no ads, got \"" +
                   value + "\"";
        }
        (key == "ads-game-id-android" ? adsGameIdAndroid : adsGameIdIos) = value;
    } else if (key == "ads-placement-android" || key == "ads-placement-ios") {
        if (!IsAdsPlacement(value)) {
            return "Option " + key +
                   " expects a placement ID of letters, digits, _ and - (at most 64), got \"" + value + "\"";
        }
        (key == "ads-placement-android" ? adsPlacementAndroid : adsPlacementIos) = value;
    } else if (key == "ads-test-mode") {
        return flag(adsTestMode);
    } else if (key == "ads-service") {
        if (value != "normal" && value != "skip" && value != "fail-init" && value != "fail-load" &&
            value != "fail-show") {
            return "Option ads-service expects normal, skip, fail-init, fail-load or fail-show, got \"" +
                   value + "\"";
        }
        adsService = value;
    } else {
        // Also reached by `config`, which `Load` handles itself, so a config file cannot name
        // another config file.
        return "unknown option --" + key;
    }
    return std::nullopt;
}

std::optional<std::string> Settings::Load(Settings& out, const std::vector<std::string>& args) {
    // The config file may be named on the command line; find it first.
    std::string configPath = AppFolders::ConfigDir() + "/mirewick.conf";
    bool configNamed = false;
    // Runs through to the end without stopping, so the last `--config` wins. Writing the bound as
    // `i + 1 < size` keeps `args[i + 1]` in range and avoids an unsigned wrap when there are no
    // arguments.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--config") {
            configPath = args[i + 1];
            configNamed = true;
        }
    }
    std::ifstream config(configPath);
    // Only a file the user named must exist; without the default one, the loop below is skipped
    // and the other sources still apply.
    if (!config && configNamed) {
        return "Cannot read the config file " + configPath;
    }
    std::string line;
    int lineNo = 0;
    while (config && std::getline(config, line)) {
        ++lineNo;
        auto hash = line.find('#');
        // The cut applies wherever the `#` stands, even inside a value, so a value containing one
        // has to come from the environment or the command line.
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        // Splitting at the first `=` leaves later ones in the value, as in an address with a
        // query.
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            return configPath + ":" + std::to_string(lineNo) + ": expected key = value";
        }
        // Trimming both halves allows spaces around the `=`, and means a value from this file
        // cannot begin or end with a blank.
        if (auto err = out.Set(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)))) {
            return configPath + ":" + std::to_string(lineNo) + ": " + *err;
        }
    }

    for (const OptionHelp& option : kOptions) {
        const std::string key = option.key;
        // The file has been read by now, and `Set` would refuse the key.
        if (key == "config") {
            continue;
        }
        // A variable that exists but is empty is still applied: it turns a flag on and is an error
        // for `window`.
        if (const char* v = std::getenv(EnvName(key).c_str())) {
            if (auto err = out.Set(key, v)) {
                return EnvName(key) + ": " + *err;
            }
        }
    }

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            return "unexpected argument " + a + " (options start with --)";
        }
        std::string key = a.substr(2);
        // Steps over the file name too, which would otherwise be reported as an unexpected
        // argument.
        if (key == "config") {
            ++i;
            continue;
        }
        auto eq = key.find('=');
        // The `--key=value` form goes straight to `Set`, which reports unknown keys itself. It is
        // also how a flag is turned off here: `--headless=false`.
        if (eq != std::string::npos) {
            if (auto err = out.Set(key.substr(0, eq), key.substr(eq + 1))) {
                return err;
            }
            continue;
        }
        const OptionHelp* option = FindOption(key);
        if (!option) {
            return "unknown option " + a;
        }
        // An empty argument name marks a flag, which never takes the next argument: in `--headless
        // false` the second word is refused as unexpected.
        if (!*option->value) {
            // The result can be ignored because each option without an argument name is a boolean
            // in `Set`, and "true" always parses.
            out.Set(key, "true");
            continue;
        }
        if (i + 1 >= args.size()) {
            return "Option --" + key + " needs a value";
        }
        // The increment consumes the value, so the loop does not look at it as an option.
        if (auto err = out.Set(key, args[++i])) {
            return err;
        }
    }
    return std::nullopt;
}

// Includes `config`, although `Set` does not accept that key.
std::vector<std::string> Settings::OptionNames() {
    std::vector<std::string> names;
    for (const OptionHelp& o : kOptions) {
        names.push_back(o.key);
    }
    return names;
}

std::string Settings::Usage() {
    constexpr std::size_t kColumn = 24;
    constexpr std::size_t kWidth = 90;
    std::string text = "Usage: mirewick [options]\n";
    for (const OptionHelp& o : kOptions) {
        std::string head = std::string("  --") + o.key;
        if (*o.value) {
            head += std::string(" ") + o.value;
        }
        // Pads to the help column but keeps at least one space after a long head: "
        // --ads-game-id-android ID" has 26 characters, so its help starts after 27 instead of 24.
        head.resize(std::max(head.size() + 1, kColumn), ' ');
        // Wrap the help text at word boundaries under its column.
        std::string line = head;
        std::string help = o.help;
        std::size_t pos = 0;
        while (pos < help.size()) {
            std::size_t end = help.find(' ', pos);
            std::string word = help.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? help.size() : end + 1;
            // The second test stops a break while the line holds nothing beyond the indent, so a
            // word too long for the width cannot produce blank lines. The word's trailing space is
            // not counted, which lets a line fill all 90 characters.
            if (line.size() + word.size() > kWidth && line.size() > kColumn) {
                line.pop_back();
                text += line + "\n";
                line = std::string(kColumn, ' ');
            }
            line += word + " ";
        }
        // Removes the space added after the last word, or the padding when there is no help text.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        text += line + "\n";
    }
    text += "Each option can also be set in mirewick.conf or as MIREWICK_<KEY> in the environment.\n";
    return text;
}

}  // namespace Engine
