#pragma once

// A private copy of the shipped content folder whose files a test may edit, for tests of what
// the content loader says about broken content.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Mirewick::ContentCopySupport {

inline const std::string SOURCE_DIR = MIREWICK_SOURCE_DIR;
inline const std::string CONTENT_DIR = SOURCE_DIR + "/content";
inline const std::string ASSETS_DIR = SOURCE_DIR + "/assets";

/// The shipped content files in a fresh temporary folder, removed at the end.
class ContentCopy {
public:
    ContentCopy() {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("mirewick-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);  // left by an earlier run that had this process number and stopped
        std::filesystem::create_directories(_dir);
        for (const auto& entry : std::filesystem::directory_iterator(CONTENT_DIR)) {
            std::filesystem::copy(entry.path(), _dir / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
        }
    }
    ~ContentCopy() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    /// Reads `file` as JSON, lets `edit` change it and writes it back.
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& edit) const {
        nlohmann::json doc;
        {
            std::ifstream in(_dir / file);
            doc = nlohmann::json::parse(in);
        }
        edit(doc);
        std::ofstream(_dir / file, std::ios::trunc) << doc.dump(2);
    }
    std::string Dir() const { return _dir.string(); }

private:
    std::filesystem::path _dir;
};

}  // namespace Mirewick::ContentCopySupport
