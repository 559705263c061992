#include "persistence/StaticJsonPrefs.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <system_error>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/AppFolders.h"
#include "engine/Log.h"
#include "persistence/SaveFolder.h"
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

/// The compact record text of a map: keys in the map's enumeration order, then the values in the
/// same order. Written straight from the map, without an intermediate copy of the record.
///
/// Walking a large map is mostly waiting for its nodes to come in from memory, so the nodes are
/// visited once: the keys go into the text and the values into a second buffer that is appended
/// after them. Both are reserved for a typical record up front; unusually long texts just grow them.
template <class T>
void SerializeInto(const std::unordered_map<std::string, T>& map, std::string& out, std::string& values) {
    constexpr std::string_view KEYS_START = R"({"DataKeys":[)";
    constexpr std::string_view VALUES_START = R"(],"DataValues":[)";
    constexpr std::string_view END = "]}";
    constexpr std::size_t TYPICAL_KEY = 64;
    constexpr std::size_t TYPICAL_VALUE = std::is_same_v<T, std::string> ? 48 : 24;

    out.clear();
    values.clear();
    out.reserve(KEYS_START.size() + VALUES_START.size() + END.size() +
                map.size() * (TYPICAL_KEY + TYPICAL_VALUE));
    values.reserve(map.size() * TYPICAL_VALUE);
    out += KEYS_START;
    // A scout runs a few nodes ahead and asks for their key (and text value) bytes, so those loads
    // overlap with the work on the current node instead of each waiting in turn.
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
    bool first = true;
    for (const auto& [key, value] : map) {
        if (scout != map.end()) {
            prefetch();
        }
        if (!first) {
            out.push_back(',');
            values.push_back(',');
        }
        first = false;
        AppendEscaped(out, key);
        AppendValue(values, value);
    }
    out += VALUES_START;
    out += values;
    out += END;
}

template <class T>
std::string Serialize(const std::unordered_map<std::string, T>& map) {
    std::string out;
    std::string values;
    SerializeInto(map, out, values);
    return out;
}

/// Memory kept from one save to the next. The record texts and encrypted texts of a large town
/// come to megabytes; fresh buffers would be allocated, touched page by page and handed back to
/// the system on every save, which costs about as much as writing the texts.
struct SaveBuffers {
    std::array<std::string, 3> texts;
    std::array<std::string, 3> encrypted;
    std::string values;
};

SaveBuffers& Buffers() {
    static SaveBuffers buffers;
    return buffers;
}

using Encryption = std::optional<StaticCipherText::Result>;

/// Serialises the three maps into the kept text buffers and encrypts the texts of the files that
/// are not blocked into the kept encrypted buffers.
///
/// Encryption is a pure function of a finished text, so every file gets a short-lived worker
/// thread, started before the first map is walked: it draws its salt and IV and derives its key
/// while this thread serialises, then waits for its text and encrypts it while this thread goes on
/// with the next map. A worker gets its own copy of the passphrase and its own output buffer and
/// reads only its text, once it is complete; nothing changes that text until the join, and the
/// maps and all other game state stay on this thread. Everything is joined here, before any file
/// is written, so what is written and in what order is exactly what one thread would do. When a
/// thread cannot be started, its text is encrypted on this thread instead.
std::array<Encryption, 3> SerializeAndEncrypt(const std::unordered_map<std::string, std::string>& strings,
                                              const std::unordered_map<std::string, std::int32_t>& ints,
                                              const std::unordered_map<std::string, float>& floats,
                                              SaveBuffers& buffers, const std::array<bool, 3>& blocked,
                                              const std::string& password) {
    std::array<Encryption, 3> results;
    // Declared before the promises: if serialising throws, the broken promises release the
    // workers before these wait for them.
    std::array<std::future<StaticCipherText::Result>, 3> workers;
    std::array<std::promise<void>, 3> textDone;
    for (std::size_t i = 0; i < 3; ++i) {
        if (blocked[i]) {
            continue;
        }
        try {
            workers[i] =
                std::async(std::launch::async,
                           [text = &buffers.texts[i], done = textDone[i].get_future(), passPhrase = password,
                            storage = std::move(buffers.encrypted[i])]() mutable {
                               StaticCipherText::Keying keying(passPhrase);
                               done.get();
                               // Only now is the text complete, and only now is it looked at.
                               return StaticCipherText::Encrypt(*text, std::move(keying), std::move(storage));
                           });
        } catch (const std::system_error&) {
            // Encrypted on this thread below.
        }
    }
    SerializeInto(strings, buffers.texts[0], buffers.values);
    textDone[0].set_value();
    SerializeInto(ints, buffers.texts[1], buffers.values);
    textDone[1].set_value();
    SerializeInto(floats, buffers.texts[2], buffers.values);
    textDone[2].set_value();
    for (std::size_t i = 0; i < 3; ++i) {
        if (workers[i].valid()) {
            results[i] = workers[i].get();
        } else if (!blocked[i]) {
            results[i] =
                StaticCipherText::Encrypt(buffers.texts[i], password, std::move(buffers.encrypted[i]));
        }
    }
    return results;
}

// Reading one value of a record; none when the element has the wrong type.
std::optional<std::string> ReadValue(const nlohmann::json& v, std::string*) {
    if (!v.is_string()) {
        return std::nullopt;
    }
    return v.get<std::string>();
}

std::optional<std::int32_t> ReadValue(const nlohmann::json& v, std::int32_t*) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

std::optional<float> ReadValue(const nlohmann::json& v, float*) {
    if (!v.is_number()) {
        return std::nullopt;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(d);
}

/// Parses the decrypted text of a file into a record; none with `error` set when it is not one.
template <class T>
std::optional<StaticJsonPrefs::JsonPrefs<T>> ParseRecord(const std::string& text, std::string& error) {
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
        auto value = ReadValue(values[i], static_cast<T*>(nullptr));
        if (!value) {
            error = "the value of \"" + keys[i].get<std::string>() + "\" has the wrong type or range";
            return std::nullopt;
        }
        record.DataKeys.push_back(keys[i].get<std::string>());
        record.DataValues.push_back(std::move(*value));
    }
    return record;
}

}  // namespace

void StaticJsonPrefs::Configure(std::string folder, std::string password) {
    dataFolder = std::move(folder);
    cipherPassword = std::move(password);
    cachePrefsString.clear();
    cachePrefsInt.clear();
    cachePrefsFloat.clear();
    isProcessSaving = false;
    waitedSeconds = 0.0;
    waitStartsNextFrame = false;
    writeBlocked = {};
    Buffers() = SaveBuffers{};
}

std::string StaticJsonPrefs::FilePath(FileKind kind) {
    static constexpr std::string_view NAMES[3] = {FILE_STR_NAME, FILE_INT_NAME, FILE_FLOAT_NAME};
    if (dataFolder.empty()) {
        dataFolder = Engine::AppFolders::DataDir();
    }
    return dataFolder + std::string(NAMES[Index(kind)]);
}

template <class T>
std::optional<StaticJsonPrefs::JsonPrefs<T>> StaticJsonPrefs::LoadJsonData(FileKind kind,
                                                                           DamagedFiles damaged,
                                                                           FileLoadResult& result) {
    result.kind = kind;
    result.path = FilePath(kind);
    const SaveFolder::ReadResult file = SaveFolder::Read(result.path);
    if (file.state == SaveFolder::ReadResult::State::Missing) {
        result.state = FileLoadResult::State::Missing;
        return JsonPrefs<T>{};
    }

    std::string error = file.error;
    std::optional<JsonPrefs<T>> record;
    if (file.state == SaveFolder::ReadResult::State::Read) {
        auto plain = StaticCipherText::Decrypt(file.text, cipherPassword);
        if (!plain) {
            error = "cannot decrypt (" + plain.Error() + ")";
        } else {
            record = ParseRecord<T>(plain.Text(), error);
        }
    }
    if (record) {
        result.state = FileLoadResult::State::Loaded;
        return record;
    }

    result.error = error;
    writeBlocked[Index(kind)] = true;
    result.state = FileLoadResult::State::Damaged;
    if (damaged == DamagedFiles::Refuse) {
        // The caller asked for the report instead and tells the user itself.
        return std::nullopt;
    }
    std::string message = "Save file " + result.path + " is damaged: " + error + ".";
    std::string moveError;
    if (auto movedTo = SaveFolder::MoveAside(result.path, moveError)) {
        writeBlocked[Index(kind)] = false;
        result.state = FileLoadResult::State::MovedAside;
        result.movedTo = *movedTo;
        message += " It was kept as " + *movedTo + ";";
    } else {
        message += " It could not be kept aside (" + moveError + ") and will not be written over;";
    }
    message += " the " + std::string(MAP_NAMES[Index(kind)]) + " values start empty.";
    Engine::Log::Error(message);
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
    std::array<FileLoadResult, 3> results;
    writeBlocked = {};
    auto strings = LoadJsonData<std::string>(FileKind::String, damaged, results[0]);
    cachePrefsString = strings ? CacheJsonPrefs(*strings) : decltype(cachePrefsString){};
    auto ints = LoadJsonData<std::int32_t>(FileKind::Int, damaged, results[1]);
    cachePrefsInt = ints ? CacheJsonPrefs(*ints) : decltype(cachePrefsInt){};
    auto floats = LoadJsonData<float>(FileKind::Float, damaged, results[2]);
    cachePrefsFloat = floats ? CacheJsonPrefs(*floats) : decltype(cachePrefsFloat){};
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
    cachePrefsString.insert_or_assign(key, value);
}

void StaticJsonPrefs::SetInt(const std::string& key, std::int32_t value) {
    if (AcceptKey(key, "SetInt")) {
        cachePrefsInt.insert_or_assign(key, value);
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
    cachePrefsFloat.insert_or_assign(key, value);
}

std::string StaticJsonPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = cachePrefsString.find(key);
    return it == cachePrefsString.end() ? defaultValue : it->second;
}

std::int32_t StaticJsonPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    auto it = cachePrefsInt.find(key);
    return it == cachePrefsInt.end() ? defaultValue : it->second;
}

float StaticJsonPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto it = cachePrefsFloat.find(key);
    return it == cachePrefsFloat.end() ? defaultValue : it->second;
}

bool StaticJsonPrefs::HasKey(const std::string& key) {
    return cachePrefsString.count(key) != 0 || cachePrefsInt.count(key) != 0 ||
           cachePrefsFloat.count(key) != 0;
}

void StaticJsonPrefs::DeleteKey(const std::string& key) {
    cachePrefsString.erase(key);
    cachePrefsInt.erase(key);
    cachePrefsFloat.erase(key);
}

void StaticJsonPrefs::SaveCachedData() {
    if (isProcessSaving) {
        return;
    }
    isProcessSaving = true;
    waitedSeconds = 0.0;
    waitStartsNextFrame = true;
}

void StaticJsonPrefs::Tick(double deltaSeconds) {
    if (!isProcessSaving) {
        return;
    }
    if (waitStartsNextFrame) {
        // The frame that made the request may already have been under way; like a stepped wait,
        // the delay counts from the next frame, so the write never comes early.
        waitStartsNextFrame = false;
        return;
    }
    waitedSeconds += deltaSeconds;
    // A hair of slack absorbs the rounding of frame times summed in floating point.
    if (waitedSeconds * 1000.0 + 1e-6 >= SAVING_CACHE_DATA_DELAY) {
        SavingFile();
    }
}

bool StaticJsonPrefs::FlushCachedData() {
    return SavingFile();
}

bool StaticJsonPrefs::SavingFile() {
    const bool ok = WriteFiles();
    // Cleared on failure too, so that the next request tries again.
    isProcessSaving = false;
    waitedSeconds = 0.0;
    waitStartsNextFrame = false;
    return ok;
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

bool StaticJsonPrefs::WriteFiles() {
    SaveBuffers& buffers = Buffers();
    std::array<Encryption, 3> encrypted = SerializeAndEncrypt(
        cachePrefsString, cachePrefsInt, cachePrefsFloat, buffers, writeBlocked, cipherPassword);

    std::vector<SaveFolder::PendingFile> files;
    std::vector<std::size_t> kinds;
    // The encrypted texts go back to the kept buffers whichever way this ends.
    auto keepBuffers = [&buffers, &files, &kinds] {
        for (std::size_t k = 0; k < files.size(); ++k) {
            buffers.encrypted[kinds[k]] = std::move(files[k].content);
        }
    };
    bool complete = true;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto kind = static_cast<FileKind>(i);
        if (writeBlocked[i]) {
            Engine::Log::Error("Not saving " + FilePath(kind) + ": the damaged file there is left untouched");
            complete = false;
            continue;
        }
        if (!*encrypted[i]) {
            Engine::Log::Error("Saving failed: cannot encrypt " + FilePath(kind) + " (" +
                               encrypted[i]->Error() + "); the files on disk are unchanged");
            keepBuffers();
            return false;
        }
        files.push_back({FilePath(kind), std::move(*encrypted[i]).Text()});
        kinds.push_back(i);
    }
    if (files.empty()) {
        return false;
    }
    if (!SaveFolder::EnsureFolder(dataFolder)) {
        Engine::Log::Error("Saving failed: cannot create the data folder " + dataFolder);
        keepBuffers();
        return false;
    }
    const std::optional<std::string> error = SaveFolder::ReplaceAll(files);
    keepBuffers();
    if (error) {
        Engine::Log::Error("Saving failed: " + *error);
        return false;
    }
    return complete;
}

}  // namespace Mirewick
