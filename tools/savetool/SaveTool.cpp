/*
 * Shows or changes the entries of a save folder from the command line. Run checks the arguments
 * and the value first, then LoadSave fills the static StaticJsonPrefs store, which the commands
 * read and change. A dump prints that store as JSON; set and delete change it in memory and end in
 * Write, which keeps copies of files that lost entries and then flushes the store. Because the
 * store is shared state, Configure must come before InitializeData, and both before any access to
 * a key. Errors found on the way return before the flush.
 */
#include "SaveTool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Settings.h"
#include "persistence/SaveFolder.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick::SaveTool {

namespace {

using Prefs = StaticJsonPrefs;

// The command line after parsing. An absent password means that the game's own setting is used,
// and type must be present for set and absent for the other commands.
struct Options {
    std::vector<std::string> positional;
    std::optional<std::string> password;
    std::optional<Prefs::FileKind> type;
};

// Writes the text as a JSON string with quotes and escapes. Bytes that are not valid UTF-8 are
// replaced, where the library's default would throw, so that odd keys can still be printed in a
// message.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Gives the shortest text that reads back as the same float. A whole number gets a fraction to set
// it apart from an int: 1 is written as 1.0, while 0.5 and 1e+20 stay as they are.
std::string FloatText(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

template <class Map, class Format>
void PrintMap(std::ostream& out, const char* name, const Map& map, Format format, bool last) {
    // Copied into an ordered map so that the same save prints in the same order each time,
    // whatever order the store uses.
    std::map<std::string, typename Map::mapped_type> sorted(map.begin(), map.end());
    out << "  " << Quoted(name) << ": {";
    bool first = true;
    for (const auto& [key, value] : sorted) {
        // The separator goes in front of each entry, so no comma is left after the last one; an
        // empty map prints as {}.
        out << (first ? "\n" : ",\n") << "    " << Quoted(key) << ": " << format(value);
        first = false;
    }
    out << (sorted.empty() ? "}" : "\n  }") << (last ? "\n" : ",\n");
}

void Dump(std::ostream& out) {
    out << "{\n";
    PrintMap(out, "strings", Prefs::Strings(), Quoted, false);
    PrintMap(
        out, "ints", Prefs::Ints(), [](std::int32_t v) { return std::to_string(v); }, false);
    PrintMap(out, "floats", Prefs::Floats(), FloatText, true);
    out << "}\n";
}

// Accepts a text that is a number from start to end and fits 32 bits: 2147483647 passes,
// 2147483648 and 12x do not.
std::optional<std::int32_t> ParseInt(const std::string& text) {
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseFloat(const std::string& text) {
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads inf and nan without an error, so they are turned away by the finite test.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Returns the message for a wrong command line, or nothing on success. Options and positional
// arguments may be mixed in any order.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--password") {
            if (i + 1 >= args.size()) {
                return "--password needs a value";
            }
            // The next argument is taken as it is, even if it starts with a dash, and the index
            // moves past it.
            options.password = args[++i];
        } else if (a.rfind("--password=", 0) == 0) {
            // 11 is the length of "--password=".
            options.password = a.substr(11);
        } else if (a == "--string" || a == "--int" || a == "--float") {
            if (options.type) {
                return "give only one of --string, --int and --float";
            }
            options.type = a == "--string" ? Prefs::FileKind::String
                           : a == "--int"  ? Prefs::FileKind::Int
                                           : Prefs::FileKind::Float;
        } else if (a == "--") {
            // Everything after -- is positional, so a key named --int can be given there.
            options.positional.insert(options.positional.end(), args.begin() + static_cast<long>(i) + 1,
                                      args.end());
            break;
        } else if (a.size() > 1 && a[0] == '-' && !ParseFloat(a)) {
            // A negative number is not an option: -5 parses as a float and goes to the positional
            // arguments, while -x ends up here. A single dash is positional too.
            return "unknown option " + a;
        } else {
            options.positional.push_back(a);
        }
    }
    return std::nullopt;
}

// Returns nothing when loading the settings reports an error, which the caller must tell apart
// from a password that was found.
std::optional<std::string> DefaultPassword() {
    Engine::Settings settings;
    if (auto error = Engine::Settings::Load(settings, {})) {
        return std::nullopt;
    }
    return settings.cipherPassword;
}

/// Reads the three files without touching them; false (with the reasons printed) unless all
/// three were read. Entries the game would drop (numbers that do not fit) are printed as warnings
/// and listed in `dropped`. `mayStartNew`: a folder without any of the three files is an empty
/// save (the game would start a new one there too); one holding only some of them is refused.
bool LoadSave(const std::string& folder, const std::string& password, bool mayStartNew, std::ostream& err,
              std::vector<Prefs::FileLoadResult>& dropped) {
    std::error_code ec;
    // With ec the call does not throw; a path that cannot be examined is treated like one that is
    // not a folder.
    if (!std::filesystem::is_directory(folder, ec)) {
        err << "mirewick-save: " << folder << " is not a folder\n";
        return false;
    }
    Prefs::Configure(folder, password);
    const auto results = Prefs::InitializeData(Prefs::DamagedFiles::Refuse);
    // This case is settled before the loop below, which treats each missing file as an error. With
    // all three missing there is nothing to overwrite, so set may begin a new save.
    if (std::all_of(results.begin(), results.end(),
                    [](const auto& r) { return r.state == Prefs::FileLoadResult::State::Missing; })) {
        if (mayStartNew) {
            err << "mirewick-save: no save in " << folder << " yet: starting a new one\n";
            return true;
        }
        err << "mirewick-save: no save in " << folder << " (STR.json, INT.json and FLOAT.json are missing)\n";
        return false;
    }
    // The loop goes through all results before giving up, so one run names each file that has a
    // problem.
    bool ok = true;
    bool anyDamaged = false;
    for (const auto& result : results) {
        if (result.state == Prefs::FileLoadResult::State::Missing) {
            err << "mirewick-save: " << result.path << " is missing\n";
            ok = false;
        } else if (result.state != Prefs::FileLoadResult::State::Loaded) {
            err << "mirewick-save: cannot read " << result.path << ": " << result.error << "\n";
            ok = false;
            anyDamaged = true;
        }
    }
    if (anyDamaged) {
        err << "mirewick-save: a wrong password makes every file unreadable; check --password or "
               "MIREWICK_CIPHER_PASSWORD\n";
    }
    if (!ok) {
        err << "mirewick-save: nothing was changed\n";
        return false;
    }
    for (const auto& result : results) {
        for (const std::string& entry : result.droppedEntries) {
            err << "mirewick-save: warning: " << result.path << ": " << entry << "\n";
        }
        if (!result.droppedEntries.empty()) {
            dropped.push_back(result);
        }
    }
    return true;
}

/// Writes the save; a file that lost entries on reading is first kept aside as it was, as the
/// game does, so that writing it does not destroy them.
int Write(const std::vector<Prefs::FileLoadResult>& dropped, std::ostream& err) {
    // All copies are made before the flush. If one fails, the function returns without writing,
    // and the save files still hold the entries that were dropped in memory.
    for (const auto& result : dropped) {
        std::string error;
        const auto kept = SaveFolder::CopyAside(result.path, error);
        if (!kept) {
            err << "mirewick-save: " << error << "; nothing was changed\n";
            return EXIT_SAVE_ERROR;
        }
        err << "mirewick-save: kept " << result.path << " as it was in " << *kept << "\n";
    }
    if (!Prefs::FlushCachedData()) {
        err << "mirewick-save: writing the save failed (see the messages above)\n";
        return EXIT_SAVE_ERROR;
    }
    return EXIT_OK;
}

}  // namespace

std::string Usage() {
    return "Usage:\n"
           "  mirewick-save dump DIR [--password P]\n"
           "  mirewick-save set DIR --string|--int|--float KEY VALUE [--password P]\n"
           "  mirewick-save delete DIR KEY [--password P]\n"
           "DIR is the game's data folder holding STR.json, INT.json and FLOAT.json; set on a folder\n"
           "with none of them starts a new save there. The password\n"
           "defaults to the game's setting (config file, then MIREWICK_CIPHER_PASSWORD). Put -- before\n"
           "a KEY or VALUE that starts with a dash.\n";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    if (auto error = ParseOptions(args, options)) {
        err << "mirewick-save: " << *error << "\n" << Usage();
        return EXIT_USAGE;
    }
    const auto& p = options.positional;
    if (p.empty() || p[0] == "help") {
        (p.empty() ? err : out) << Usage();
        // A call without arguments is a usage error and prints to err; an explicit help is a
        // success and prints to out.
        return p.empty() ? EXIT_USAGE : EXIT_OK;
    }
    const std::string& command = p[0];
    // The counts include the command itself: set DIR KEY VALUE makes 4, and the message below
    // reports 4 - 1 = 3 arguments. 0 marks an unknown command.
    const std::size_t expected = command == "dump" ? 2 : command == "set" ? 4 : command == "delete" ? 3 : 0;
    if (expected == 0) {
        err << "mirewick-save: unknown command " << command << "\n" << Usage();
        return EXIT_USAGE;
    }
    if (p.size() != expected) {
        err << "mirewick-save: " << command << " takes " << expected - 1 << " argument(s)\n" << Usage();
        return EXIT_USAGE;
    }
    // True when exactly one of the two holds: set without a type, or a type with another command.
    if ((command == "set") != options.type.has_value()) {
        err << "mirewick-save: "
            << (options.type ? "--string, --int and --float belong to set only"
                             : "set needs one of --string, --int and --float")
            << "\n"
            << Usage();
        return EXIT_USAGE;
    }

    std::optional<std::string> password = options.password;
    // The settings are read only when no password was given, so a broken config file does not stop
    // a call that names one.
    if (!password) {
        password = DefaultPassword();
        if (!password) {
            err << "mirewick-save: the game's settings cannot be read; give --password\n";
            return EXIT_USAGE;
        }
    }

    // Check the value before reading the save, so a typo never gets near the files.
    std::optional<std::int32_t> intValue;
    std::optional<float> floatValue;
    if (command == "set") {
        const std::string& value = p[3];
        // The assignment inside the test keeps the parsed number. The switch below dereferences
        // intValue and floatValue without a check and relies on these two tests having passed.
        if (*options.type == Prefs::FileKind::Int && !(intValue = ParseInt(value))) {
            err << "mirewick-save: " << Quoted(value) << " is not a 32-bit integer\n";
            return EXIT_USAGE;
        }
        if (*options.type == Prefs::FileKind::Float && !(floatValue = ParseFloat(value))) {
            err << "mirewick-save: " << Quoted(value) << " is not a finite 32-bit float\n";
            return EXIT_USAGE;
        }
    }

    std::vector<Prefs::FileLoadResult> dropped;
    if (!LoadSave(p[1], *password, command == "set", err, dropped)) {
        return EXIT_SAVE_ERROR;
    }

    if (command == "dump") {
        Dump(out);
        return EXIT_OK;
    }

    const std::string& key = p[2];
    if (command == "delete") {
        // Deleting a key that does not exist is an error and not a silent success, so a mistyped
        // key is noticed and no file is written.
        if (!Prefs::HasKey(key)) {
            err << "mirewick-save: no key " << Quoted(key) << " in the save; nothing was changed\n";
            return EXIT_SAVE_ERROR;
        }
        Prefs::DeleteKey(key);
        return Write(dropped, err);
    }

    switch (*options.type) {
        case Prefs::FileKind::String:
            Prefs::SetString(key, p[3]);
            // Reads the value back with a default that must differ from it: for abc the default is
            // abc#, so a value that was not stored cannot look as if it were.
            if (Prefs::GetString(key, p[3] + "#") != p[3]) {
                err << "mirewick-save: the key and the value must be UTF-8 text\n";
                return EXIT_USAGE;
            }
            break;
        case Prefs::FileKind::Int:
            Prefs::SetInt(key, *intValue);
            break;
        case Prefs::FileKind::Float:
            Prefs::SetFloat(key, *floatValue);
            break;
    }
    // Covers the int and float cases, whose calls above are not checked: if the key is not in the
    // store afterwards, the command ends here, before Write.
    if (!Prefs::HasKey(key)) {
        err << "mirewick-save: the key must be UTF-8 text\n";
        return EXIT_USAGE;
    }
    return Write(dropped, err);
}

}  // namespace Mirewick::SaveTool
