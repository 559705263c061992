#pragma once

#include <map>
#include <optional>
#include <string>

namespace Engine {

/// The platform's small key-value preferences store, as a file of our own: a JSON object of
/// text values (`{"KEY": "value"}`), kept apart from the save files and readable by hand.
///
/// Reading never blocks and never trusts the file: anything that is not a regular file of at
/// most `MAX_FILE_BYTES` holding such an object is damaged. A damaged file is kept aside as
/// "<path>.damaged-<yyyyMMdd-HHmmss>" (never overwritten or deleted) and the store starts empty,
/// so a later save cannot lose it either.
///
/// Saving replaces the file atomically: the text goes to an owner-only temporary file next to
/// it, is flushed to disk and renamed over the file, so a crash leaves the old or the new
/// preferences, never a torn file. Main thread only.
class PreferencesFile {
public:
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

    struct LoadResult {
        enum class State {
            /// No file yet: the store is empty.
            Missing,
            Read,
            /// Damaged and moved to `movedTo`; the store is empty.
            MovedAside,
            /// Damaged and left in place (it could not be moved, or it is not a file); the store
            /// is empty and refuses to save over it.
            Damaged,
        };
        State state = State::Missing;
        std::string error;
        std::string movedTo;
    };

    explicit PreferencesFile(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const { return _path; }

    /// Reads the file into memory, replacing what the store held.
    LoadResult Load();

    bool HasKey(const std::string& key) const { return _values.count(key) != 0; }
    /// The value, or `fallback` when the key is absent.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, std::string value) { _values[key] = std::move(value); }
    void DeleteKey(const std::string& key) { _values.erase(key); }
    const std::map<std::string, std::string>& Values() const { return _values; }

    /// Writes every value to the file (creating its folder when missing). False with `error`
    /// set when it could not; the file is then as it was.
    bool Save(std::string& error);

    /// The text `Save` writes.
    std::string Serialize() const;
    /// The values of a preferences text, or none with `error` set when it is not one.
    static std::optional<std::map<std::string, std::string>> Parse(const std::string& text,
                                                                   std::string& error);

private:
    std::string _path;
    std::map<std::string, std::string> _values;
    /// Set when a damaged file could not be moved aside: it must not be written over.
    bool _refuseSave = false;
};

}  // namespace Engine
