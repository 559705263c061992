#include "persistence/StaticJsonPrefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

#include <openssl/crypto.h>
#include <nlohmann/json.hpp>

#include "engine/AppFolders.h"
#include "engine/Log.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveWriter.h"
#include "persistence/StaticCipherText.h"

namespace Mirewick {

namespace {

constexpr std::string_view MAP_NAMES[3] = {"string", "integer", "float"};

std::size_t Index(StaticJsonPrefs::FileKind kind) {
    return static_cast<std::size_t>(kind);
}

std::uint64_t Load64(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

/// True when no byte has its top bit set. Keys are nearly always ASCII and every save checks tens
/// of thousands of them, so whole words are tested, the last one overlapping the one before.
bool IsAscii(std::string_view text) {
    constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;
    const char* p = text.data();
    const std::size_t size = text.size();
    if (size < 8) {
        for (char c : text) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                return false;
            }
        }
        return true;
    }
    std::uint64_t seen = Load64(p + size - 8);
    std::size_t i = 0;
    for (; size - i >= 16; i += 16) {
        seen |= Load64(p + i) | Load64(p + i + 8);
    }
    if (size - i >= 8) {
        seen |= Load64(p + i);
    }
    return (seen & HIGHS) == 0;
}

bool IsUtf8(std::string_view text) {
    if (IsAscii(text)) {
        return true;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        // Save keys and most values are ASCII: skip eight such bytes at a time.
        if (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

bool AcceptKey(const std::string& key, std::string_view operation) {
    if (IsUtf8(key)) {
        return true;
    }
    Engine::Log::Error(std::string(operation) + " refused a save key that is not UTF-8 text");
    return false;
}

constexpr std::array<bool, 256> NeedsEscapeTable() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[static_cast<std::size_t>(c)] = true;
    }
    table['"'] = true;
    table['\\'] = true;
    return table;
}

constexpr std::array<bool, 256> NEEDS_ESCAPE = NeedsEscapeTable();

/// True when one of the eight bytes needs escaping: below 0x20, a quote or a backslash.
bool WordNeedsEscape(std::uint64_t word) {
    constexpr std::uint64_t ONES = 0x0101010101010101ULL;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;
    auto zeroByte = [](std::uint64_t v) { return (v - ONES) & ~v & HIGHS; };
    const std::uint64_t below = (word - ONES * 0x20) & ~word & HIGHS;
    return (below | zeroByte(word ^ (ONES * '"')) | zeroByte(word ^ (ONES * '\\'))) != 0;
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Keys and most texts need no escaping at all: pass over eight clean bytes at a time.
        while (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (WordNeedsEscape(word)) {
                break;
            }
            i += 8;
        }
        if (i >= text.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (!NEEDS_ESCAPE[c]) {
            continue;
        }
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out.push_back(HEX[c >> 4]);
                out.push_back(HEX[c & 15]);
        }
    }
    out.append(text.data() + run, text.size() - run);
    out.push_back('"');
}

void AppendValue(std::string& out, const std::string& value) {
    AppendEscaped(out, value);
}

void AppendValue(std::string& out, std::int32_t value) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

void AppendValue(std::string& out, float value) {
    // The float widened to double is exact, and the shortest text of that double reads back to
    // it in any JSON reader, so the 32-bit value survives even readers that parse into doubles.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    out.append(buffer, end);
    // Whole numbers get a fraction so they read back as floats: "-0" would come back as +0.
    if (std::string_view(buffer, static_cast<std::size_t>(end - buffer)).find_first_of(".e") ==
        std::string_view::npos) {
        out += ".0";
    }
}

/// Writes the compact record text of a map: keys in the map's enumeration order, then the values
/// in the same order, straight from the map without an intermediate copy of the record. A frozen
/// map is appended small map by small map.
///
/// Walking a large map is mostly waiting for its nodes to come in from memory, so the nodes are
/// visited once: the keys go into the text and the values into a second buffer that is appended
/// after them. Both are reserved for a typical record up front; unusually long texts just grow them.
template <class T>
class RecordWriter {
public:
    RecordWriter(std::string& out, std::string& values, std::size_t count) : _out(out), _values(values) {
        constexpr std::size_t TYPICAL_KEY = 64;
        constexpr std::size_t TYPICAL_VALUE = std::is_same_v<T, std::string> ? 48 : 24;
        _out.clear();
        _values.clear();
        _out.reserve(KEYS_START.size() + VALUES_START.size() + END.size() +
                     count * (TYPICAL_KEY + TYPICAL_VALUE));
        _values.reserve(count * TYPICAL_VALUE);
        _out += KEYS_START;
    }

    void Append(const std::unordered_map<std::string, T>& map) {
        // A scout runs a few nodes ahead and asks for their key (and text value) bytes, so those
        // loads overlap with the work on the current node instead of each waiting in turn.
        constexpr int LOOKAHEAD = 8;
        auto scout = map.begin();
        auto prefetch = [&] {
            __builtin_prefetch(scout->first.data());
            if constexpr (std::is_same_v<T, std::string>) {
                __builtin_prefetch(scout->second.data());
            }
            ++scout;
        };
        for (int i = 0; i < LOOKAHEAD && scout != map.end(); ++i) {
            prefetch();
        }
        for (const auto& [key, value] : map) {
            if (scout != map.end()) {
                prefetch();
            }
            if (!_first) {
                _out.push_back(',');
                _values.push_back(',');
            }
            _first = false;
            AppendEscaped(_out, key);
            AppendValue(_values, value);
        }
    }

    void Finish() {
        _out += VALUES_START;
        _out += _values;
        _out += END;
    }

private:
    static constexpr std::string_view KEYS_START = R"({"DataKeys":[)";
    static constexpr std::string_view VALUES_START = R"(],"DataValues":[)";
    static constexpr std::string_view END = "]}";

    std::string& _out;
    std::string& _values;
    bool _first = true;
};

template <class T>
std::string Serialize(const std::unordered_map<std::string, T>& map) {
    std::string out;
    std::string values;
    RecordWriter<T> writer(out, values, map.size());
    writer.Append(map);
    writer.Finish();
    return out;
}

template <class T>
void SerializeFrozen(const typename CopyOnWriteMap<T>::Frozen& frozen, std::string& out,
                     std::string& values) {
    RecordWriter<T> writer(out, values, frozen.Size());
    frozen.ForEachShard([&writer](const std::unordered_map<std::string, T>& map) { writer.Append(map); });
    writer.Finish();
}

/// Memory kept from one save to the next. The record texts and encrypted texts of a large town
/// come to megabytes; fresh buffers would be allocated, touched page by page and handed back to
/// the system on every save, which costs about as much as writing the texts.
struct SaveBuffers {
    std::array<std::string, 3> texts;
    std::array<std::string, 3> encrypted;
    std::string values;
};

/// Everything one write needs, captured on the main thread when the snapshot is taken: the frozen
/// maps, the files not to write, the passphrase and the paths. The writer sees nothing else.
struct SaveJob {
    CopyOnWriteMap<std::string>::Frozen strings;
    CopyOnWriteMap<std::int32_t>::Frozen ints;
    CopyOnWriteMap<float>::Frozen floats;
    std::array<bool, 3> blocked{};
    std::string password;
    std::string folder;
    std::array<std::string, 3> paths;
};

/// Sets OpenSSL up before the writer state exists, so that OpenSSL's own exit cleanup (registered
/// by its set-up) runs after the writer thread, which encrypts with it, has ended: a thread that
/// is still running at that cleanup never gets its OpenSSL state released.
struct CryptoReady {
    // Loading the configuration is what OpenSSL's first use does anyway; asking for no option at
    // all would return before the set-up.
    CryptoReady() { OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr); }
};

/// The writer thread and the buffers only its jobs touch (one job at a time). The writer is
/// declared last so that it is stopped, its last job done, before the buffers go.
struct WriterState : CryptoReady {
    SaveBuffers buffers;
    SaveWriter writer;
};

WriterState& Writing() {
    static WriterState state;
    return state;
}

/// One write, on the writer thread: serialise, encrypt and replace the files of `job`. Reports
/// instead of logging.
SaveWriter::Outcome WriteSnapshot(const SaveJob& job, SaveBuffers& buffers) {
    SerializeFrozen<std::string>(job.strings, buffers.texts[0], buffers.values);
    SerializeFrozen<std::int32_t>(job.ints, buffers.texts[1], buffers.values);
    SerializeFrozen<float>(job.floats, buffers.texts[2], buffers.values);

    std::vector<SaveFolder::PendingFile> files;
    std::vector<std::size_t> kinds;
    // The encrypted texts go back to the kept buffers whichever way this ends.
    auto keepBuffers = [&buffers, &files, &kinds] {
        for (std::size_t k = 0; k < files.size(); ++k) {
            buffers.encrypted[kinds[k]] = std::move(files[k].content);
        }
    };
    std::string skipped;
    for (std::size_t i = 0; i < 3; ++i) {
        if (job.blocked[i]) {
            skipped += (skipped.empty() ? "" : ", ") + job.paths[i];
            continue;
        }
        auto encrypted =
            StaticCipherText::Encrypt(buffers.texts[i], job.password, std::move(buffers.encrypted[i]));
        if (!encrypted) {
            keepBuffers();
            return {false,
                    "Saving failed: cannot encrypt " + job.paths[i] + " (" + encrypted.Error() +
                        "); the files on disk are unchanged",
                    "the save could not be encrypted"};
        }
        files.push_back({job.paths[i], std::move(encrypted).Text()});
        kinds.push_back(i);
    }
    const SaveWriter::Outcome blocked{false,
                                      "Not saving " + skipped + ": the damaged file there is left untouched",
                                      "a damaged save file is in the way"};
    if (files.empty()) {
        return blocked;
    }
    if (!SaveFolder::EnsureFolder(job.folder)) {
        keepBuffers();
        return {false, "Saving failed: cannot create the data folder " + job.folder,
                "the save folder cannot be created"};
    }
    const std::optional<SaveFolder::Failure> failure = SaveFolder::ReplaceAll(files);
    keepBuffers();
    if (failure) {
        return {false,
                "Saving failed: " + failure->message + "; the saved files are kept and saving is tried again",
                failure->reason};
    }
    return skipped.empty() ? SaveWriter::Outcome{} : blocked;
}

/// A value read from a record, or why there is none.
template <class T>
struct ValueRead {
    std::optional<T> value;
    /// A number, but not one the map's type can hold: only this entry is lost.
    bool doesNotFit = false;
};

ValueRead<std::string> ReadValue(const nlohmann::json& v, std::string*) {
    if (!v.is_string()) {
        return {};
    }
    return {v.get<std::string>()};
}

ValueRead<std::int32_t> ReadValue(const nlohmann::json& v, std::int32_t*) {
    constexpr auto MIN = std::numeric_limits<std::int32_t>::min();
    constexpr auto MAX = std::numeric_limits<std::int32_t>::max();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(MAX)) {
            return {std::nullopt, true};
        }
        return {static_cast<std::int32_t>(u)};
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < MIN || i > MAX) {
            return {std::nullopt, true};
        }
        return {static_cast<std::int32_t>(i)};
    }
    // A fraction, or digits too many for 64 bits (which the parser hands over as a double).
    return {std::nullopt, v.is_number()};
}

ValueRead<float> ReadValue(const nlohmann::json& v, float*) {
    if (!v.is_number()) {
        return {};
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        return {std::nullopt, true};
    }
    return {static_cast<float>(d)};
}

template <class T>
constexpr std::string_view TypeName() {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return "a 32-bit integer";
    } else if constexpr (std::is_same_v<T, float>) {
        return "a 32-bit float";
    } else {
        return "text";
    }
}

/// Parses the decrypted text of a file into a record; none with `error` set when it is not one.
/// Entries whose number does not fit the map's type are left out, each described in `dropped`.
template <class T>
std::optional<StaticJsonPrefs::JsonPrefs<T>> ParseRecord(const std::string& text, std::string& error,
                                                         std::vector<std::string>& dropped) {
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "the content is not JSON";
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("DataKeys") || !root.contains("DataValues") ||
        !root["DataKeys"].is_array() || !root["DataValues"].is_array()) {
        error = "the content is not a record of DataKeys and DataValues";
        return std::nullopt;
    }
    const auto& keys = root["DataKeys"];
    const auto& values = root["DataValues"];
    if (keys.size() != values.size()) {
        error = "the record has " + std::to_string(keys.size()) + " keys but " +
                std::to_string(values.size()) + " values";
        return std::nullopt;
    }
    StaticJsonPrefs::JsonPrefs<T> record;
    record.DataKeys.reserve(keys.size());
    record.DataValues.reserve(values.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i].is_string()) {
            error = "key " + std::to_string(i) + " is not text";
            return std::nullopt;
        }
        const std::string& key = keys[i].get_ref<const std::string&>();
        auto read = ReadValue(values[i], static_cast<T*>(nullptr));
        if (!read.value && read.doesNotFit) {
            dropped.push_back("the value of \"" + key + "\" (" + values[i].dump() + ") is not " +
                              std::string(TypeName<T>()) + " and was dropped");
            continue;
        }
        if (!read.value) {
            error = "the value of \"" + key + "\" is not " + std::string(TypeName<T>());
            return std::nullopt;
        }
        record.DataKeys.push_back(key);
        record.DataValues.push_back(std::move(*read.value));
    }
    return record;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> TargetNames() {
    return {std::string(StaticJsonPrefs::FILE_STR_NAME.substr(1)),
            std::string(StaticJsonPrefs::FILE_INT_NAME.substr(1)),
            std::string(StaticJsonPrefs::FILE_FLOAT_NAME.substr(1))};
}

/// The seconds the store waits after its `failures`-th failure in a row before trying again:
/// the retry delay, doubled with each further failure, at most a minute.
double RetryDelaySeconds(int failures) {
    double delay = StaticJsonPrefs::SAVING_RETRY_DELAY / 1000.0;
    for (int i = 1; i < failures && delay < 60.0; ++i) {
        delay *= 2.0;
    }
    return std::min(delay, 60.0);
}

bool DelayOver(double waitedSeconds, double delaySeconds) {
    // A hair of slack absorbs the rounding of frame times summed in floating point.
    return waitedSeconds + 1e-9 >= delaySeconds;
}

}  // namespace

void StaticJsonPrefs::Configure(std::string folder, std::string password) {
    // Writes for the previous folder end first; their outcomes are still logged.
    Writing().writer.Stop();
    CollectWrites();
    dataFolder = std::move(folder);
    cipherPassword = std::move(password);
    cachePrefsString.Clear();
    cachePrefsInt.Clear();
    cachePrefsFloat.Clear();
    isProcessSaving = false;
    waitedSeconds = 0.0;
    waitStartsNextFrame = false;
    retryPending = false;
    retryWaitedSeconds = 0.0;
    lastSaveFailed = false;
    lastSaveReason.clear();
    failedSaveCount = 0;
    consecutiveFailures = 0;
    writeBlocked = {};
    loadRefusal.reset();
    Writing().buffers = SaveBuffers{};
}

std::string StaticJsonPrefs::FilePath(FileKind kind) {
    static constexpr std::string_view NAMES[3] = {FILE_STR_NAME, FILE_INT_NAME, FILE_FLOAT_NAME};
    if (dataFolder.empty()) {
        dataFolder = Engine::AppFolders::DataDir();
    }
    return dataFolder + std::string(NAMES[Index(kind)]);
}

template <class T>
std::optional<StaticJsonPrefs::JsonPrefs<T>> StaticJsonPrefs::LoadJsonData(const std::string& source,
                                                                           FileLoadResult& result,
                                                                           LoadProblem& problem) {
    problem = LoadProblem::None;
    const SaveFolder::ReadResult file = SaveFolder::Read(source);
    if (file.state == SaveFolder::ReadResult::State::Missing) {
        result.state = FileLoadResult::State::Missing;
        return JsonPrefs<T>{};
    }
    std::optional<JsonPrefs<T>> record;
    std::string error = file.error;
    if (file.state == SaveFolder::ReadResult::State::Failed) {
        problem = LoadProblem::Unreadable;
    } else if (auto plain = StaticCipherText::Decrypt(file.text, cipherPassword); !plain) {
        problem = LoadProblem::Undecryptable;
        error = "cannot decrypt (" + plain.Error() + ")";
    } else if (!(record = ParseRecord<T>(plain.Text(), error, result.droppedEntries))) {
        problem = LoadProblem::NotARecord;
    }
    if (record) {
        result.state = FileLoadResult::State::Loaded;
        return record;
    }
    result.state = FileLoadResult::State::Damaged;
    result.error = error;
    result.droppedEntries.clear();
    return std::nullopt;
}

template <class T>
std::unordered_map<std::string, T> StaticJsonPrefs::CacheJsonPrefs(const JsonPrefs<T>& record) {
    std::unordered_map<std::string, T> map;
    map.reserve(record.DataKeys.size());
    for (std::size_t i = 0; i < record.DataKeys.size(); ++i) {
        // A key listed twice (never written so) keeps its last value.
        map.insert_or_assign(record.DataKeys[i], record.DataValues[i]);
    }
    return map;
}

std::array<StaticJsonPrefs::FileLoadResult, 3> StaticJsonPrefs::InitializeData(DamagedFiles damaged) {
    // A write still under way for this folder would race with the reads.
    WaitForWrites();
    writeBlocked = {};
    loadRefusal.reset();
    const bool game = damaged == DamagedFiles::MoveAside;

    std::array<FileLoadResult, 3> results;
    std::array<std::string, 3> sources;
    for (std::size_t i = 0; i < 3; ++i) {
        results[i].kind = static_cast<FileKind>(i);
        results[i].path = FilePath(results[i].kind);
    }
    // What a burst committed but did not rename yet is the save: it is read through the marker.
    const std::vector<std::string> names = TargetNames();
    const SaveFolder::Commit commit = SaveFolder::ReadCommit(dataFolder, names);
    for (std::size_t i = 0; i < 3; ++i) {
        sources[i] = SaveFolder::SourceOf(commit, results[i].path);
    }

    std::array<LoadProblem, 3> problems{};
    auto strings = LoadJsonData<std::string>(sources[0], results[0], problems[0]);
    auto ints = LoadJsonData<std::int32_t>(sources[1], results[1], problems[1]);
    auto floats = LoadJsonData<float>(sources[2], results[2], problems[2]);
    cachePrefsString.Clear();
    cachePrefsInt.Clear();
    cachePrefsFloat.Clear();

    // Save files there, and not one readable: most likely another passphrase. Moving them aside
    // and starting a new town would lose the town for good, so nothing is touched.
    const auto any = [&results](auto&& test) { return std::any_of(results.begin(), results.end(), test); };
    const bool anyLoaded =
        any([](const FileLoadResult& r) { return r.state == FileLoadResult::State::Loaded; });
    const bool anyUnread = std::any_of(problems.begin(), problems.end(), [](LoadProblem p) {
        return p == LoadProblem::Unreadable || p == LoadProblem::Undecryptable;
    });
    if (!anyLoaded && anyUnread) {
        writeBlocked = {true, true, true};
        std::string message = "None of the save files in " + dataFolder +
                              " can be read, so the game stops here and leaves them as they are: ";
        for (std::size_t i = 0; i < 3; ++i) {
            const FileLoadResult& result = results[i];
            message +=
                FileName(result.path) +
                (result.state == FileLoadResult::State::Missing ? " is missing" : ": " + result.error) +
                (i < 2 ? "; " : ".");
        }
        if (std::find(problems.begin(), problems.end(), LoadProblem::Undecryptable) != problems.end()) {
            message +=
                " If the cipher-password setting (config file, MIREWICK_CIPHER_PASSWORD or "
                "--cipher-password) was "
                "changed, set it back to the passphrase these files were written with.";
        }
        message += " To begin a new town instead, move the files out of that folder.";
        loadRefusal = message;
        if (game) {
            Engine::Log::Error(message);
        }
        return results;
    }

    if (game) {
        SaveFolder::Commit unfinished = commit;
        if (commit.state == SaveFolder::Commit::State::Pending) {
            if (auto failure = SaveFolder::FinishCommit(dataFolder, commit)) {
                Engine::Log::Error(
                    "A save interrupted before its files were renamed into place cannot be finished (" +
                    failure->message + "); it is read through " + std::string(SaveFolder::COMMIT_NAME) +
                    " until it can");
            } else {
                unfinished = {};
                for (std::size_t i = 0; i < 3; ++i) {
                    sources[i] = results[i].path;
                }
                Engine::Log::Info("Finished a save that was interrupted after it was complete on disk");
            }
        } else if (commit.state == SaveFolder::Commit::State::Invalid) {
            std::string error;
            const auto kept =
                SaveFolder::MoveAside(dataFolder + "/" + std::string(SaveFolder::COMMIT_NAME), error);
            Engine::Log::Error(commit.error + "; it is ignored" +
                               (kept ? " and kept as " + *kept : " (" + error + ")"));
        }
        std::vector<std::string> errors;
        const auto removed = SaveFolder::RemoveStaleTemporaries(dataFolder, names, unfinished, errors);
        if (!removed.empty()) {
            std::string list;
            for (const std::string& name : removed) {
                list += (list.empty() ? "" : ", ") + name;
            }
            Engine::Log::Info("Removed temporary files of saves that never completed: " + list);
        }
        for (const std::string& error : errors) {
            Engine::Log::Warning(error);
        }
    }

    for (std::size_t i = 0; i < 3; ++i) {
        FileLoadResult& result = results[i];
        if (result.state == FileLoadResult::State::Damaged) {
            writeBlocked[i] = true;
            if (!game) {
                continue;  // the caller reports it
            }
            std::string message = "Save file " + result.path + " is damaged: " + result.error + ".";
            std::string moveError;
            if (auto movedTo = SaveFolder::MoveAside(sources[i], moveError)) {
                writeBlocked[i] = false;
                result.state = FileLoadResult::State::MovedAside;
                result.movedTo = *movedTo;
                message += " It was kept as " + *movedTo + ";";
            } else {
                message += " It could not be kept aside (" + moveError + ") and will not be written over;";
            }
            message += " the " + std::string(MAP_NAMES[i]) + " values start empty.";
            Engine::Log::Error(message);
        } else if (!result.droppedEntries.empty() && game) {
            // The next save writes the file without those entries: the file as it was stays.
            std::string copyError;
            const auto kept = SaveFolder::CopyAside(sources[i], copyError);
            result.keptAs = kept.value_or("");
            const std::string where = kept ? "; the file as it was is kept as " + *kept
                                           : "; the file as it was could not be kept (" + copyError + ")";
            for (const std::string& entry : result.droppedEntries) {
                Engine::Log::Warning("Save file " + result.path + ": " + entry + where);
            }
        }
    }

    if (strings) {
        cachePrefsString.Assign(CacheJsonPrefs(*strings));
    }
    if (ints) {
        cachePrefsInt.Assign(CacheJsonPrefs(*ints));
    }
    if (floats) {
        cachePrefsFloat.Assign(CacheJsonPrefs(*floats));
    }
    return results;
}

void StaticJsonPrefs::SetString(const std::string& key, const std::string& value) {
    if (!AcceptKey(key, "SetString")) {
        return;
    }
    if (!IsUtf8(value)) {
        Engine::Log::Error("SetString refused a value for \"" + key + "\" that is not UTF-8 text");
        return;
    }
    cachePrefsString.Set(key, value, ReleaseSnapshots);
}

void StaticJsonPrefs::SetInt(const std::string& key, std::int32_t value) {
    if (AcceptKey(key, "SetInt")) {
        cachePrefsInt.Set(key, value, ReleaseSnapshots);
    }
}

void StaticJsonPrefs::SetFloat(const std::string& key, float value) {
    if (!AcceptKey(key, "SetFloat")) {
        return;
    }
    if (!std::isfinite(value)) {
        Engine::Log::Error("SetFloat refused a value for \"" + key + "\" that is not a finite number");
        return;
    }
    cachePrefsFloat.Set(key, value, ReleaseSnapshots);
}

std::string StaticJsonPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string* value = cachePrefsString.Find(key);
    return value ? *value : defaultValue;
}

std::int32_t StaticJsonPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    const std::int32_t* value = cachePrefsInt.Find(key);
    return value ? *value : defaultValue;
}

float StaticJsonPrefs::GetFloat(const std::string& key, float defaultValue) {
    const float* value = cachePrefsFloat.Find(key);
    return value ? *value : defaultValue;
}

bool StaticJsonPrefs::HasKey(const std::string& key) {
    return cachePrefsString.Contains(key) || cachePrefsInt.Contains(key) || cachePrefsFloat.Contains(key);
}

void StaticJsonPrefs::DeleteKey(const std::string& key) {
    cachePrefsString.Erase(key, ReleaseSnapshots);
    cachePrefsInt.Erase(key, ReleaseSnapshots);
    cachePrefsFloat.Erase(key, ReleaseSnapshots);
}

void StaticJsonPrefs::SaveCachedData() {
    if (isProcessSaving) {
        return;
    }
    isProcessSaving = true;
    waitedSeconds = 0.0;
    waitStartsNextFrame = true;
    // This write tries again what a failed one could not.
    retryPending = false;
}

void StaticJsonPrefs::Tick(double deltaSeconds) {
    CollectWrites();
    if (isProcessSaving) {
        if (waitStartsNextFrame) {
            // The frame that made the request may already have been under way; like a stepped
            // wait, the delay counts from the next frame, so the write never comes early.
            waitStartsNextFrame = false;
            return;
        }
        waitedSeconds += deltaSeconds;
        if (DelayOver(waitedSeconds, SAVING_CACHE_DATA_DELAY / 1000.0)) {
            SavingFile();
        }
        return;
    }
    if (retryPending) {
        retryWaitedSeconds += deltaSeconds;
        if (DelayOver(retryWaitedSeconds, RetryDelaySeconds(consecutiveFailures))) {
            SavingFile();
        }
    }
}

bool StaticJsonPrefs::FlushCachedData() {
    CollectWrites();
    if (!SavingFile()) {
        return false;
    }
    Writing().writer.WaitIdle();
    return CollectWrites().value_or(false);
}

bool StaticJsonPrefs::FinishSaving() {
    WaitForWrites();
    if (isProcessSaving || retryPending) {
        return FlushCachedData();
    }
    return !lastSaveFailed;
}

void StaticJsonPrefs::WaitForWrites() {
    Writing().writer.WaitIdle();
    CollectWrites();
}

bool StaticJsonPrefs::IsProcessSaving() {
    return isProcessSaving || Writing().writer.Busy();
}

bool StaticJsonPrefs::SavingFile() {
    // Cleared whatever happens, so that the next request tries again.
    isProcessSaving = false;
    waitedSeconds = 0.0;
    waitStartsNextFrame = false;
    retryPending = false;
    retryWaitedSeconds = 0.0;
    if (loadRefusal) {
        Engine::Log::Error("Not saving: the save files in " + dataFolder +
                           " could not be read at start and are left as they are");
        return false;
    }
    SaveJob job;
    job.strings = cachePrefsString.Freeze();
    job.ints = cachePrefsInt.Freeze();
    job.floats = cachePrefsFloat.Freeze();
    job.blocked = writeBlocked;
    job.password = cipherPassword;
    job.folder = dataFolder;
    for (std::size_t i = 0; i < 3; ++i) {
        job.paths[i] = FilePath(static_cast<FileKind>(i));
    }
    Writing().writer.Submit([job = std::move(job)] { return WriteSnapshot(job, Writing().buffers); });
    return true;
}

std::optional<bool> StaticJsonPrefs::CollectWrites() {
    std::optional<bool> last;
    for (SaveWriter::Outcome& outcome : Writing().writer.TakeFinished()) {
        last = outcome.ok;
        if (outcome.ok) {
            if (lastSaveFailed) {
                Engine::Log::Info("Saving works again: the save files are up to date");
            }
            lastSaveFailed = false;
            lastSaveReason.clear();
            consecutiveFailures = 0;
        } else {
            Engine::Log::Error(outcome.message);
            lastSaveFailed = true;
            lastSaveReason = std::move(outcome.reason);
            ++failedSaveCount;
            ++consecutiveFailures;
        }
    }
    // A failure is tried again later unless a newer write is already on its way.
    if (last == false && !isProcessSaving && !Writing().writer.Busy()) {
        retryPending = true;
        retryWaitedSeconds = 0.0;
    }
    return last;
}

std::string StaticJsonPrefs::SerializeStrings(const std::unordered_map<std::string, std::string>& map) {
    return Serialize(map);
}

std::string StaticJsonPrefs::SerializeInts(const std::unordered_map<std::string, std::int32_t>& map) {
    return Serialize(map);
}

std::string StaticJsonPrefs::SerializeFloats(const std::unordered_map<std::string, float>& map) {
    return Serialize(map);
}

}  // namespace Mirewick
