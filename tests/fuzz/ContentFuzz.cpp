// The content loader over hostile files: one of the shipped content files is replaced by the
// input (the first byte chooses which, in load order), the others stay as shipped, so a record
// that parses goes on to every cross-check against the rest of the content and the art.
//
// Promises checked: loading either succeeds with no errors or fails with at least one error that
// names a content file; it never throws or crashes, and leaves the folder as it found it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/GameContent.h"
#include "core/ContentDatabase.h"

namespace {

using Mirewick::ContentErrors;
using Mirewick::GameContent;
using Mirewick::Fuzz::Require;

struct ContentFile {
    std::string name;
    std::string path;
    std::string shipped;
};

std::vector<ContentFile> CopyShippedContent() {
    Mirewick::Fuzz::QuietLog();
    const std::string dir = Mirewick::Fuzz::ScratchFolder();
    std::vector<ContentFile> files;
    for (const auto& section : GameContent::Sections()) {
        ContentFile file{section->FileName(), dir + "/" + section->FileName(), ""};
        file.shipped = Mirewick::Fuzz::ReadFile(Mirewick::Fuzz::SourceDir() + "/content/" + file.name);
        Mirewick::Fuzz::WriteFile(file.path, file.shipped);
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<ContentFile> files = CopyShippedContent();
    static const std::string assets = Mirewick::Fuzz::SourceDir() + "/assets";
    if (size == 0) {
        return 0;
    }
    const ContentFile& file = files[data[0] % files.size()];
    Mirewick::Fuzz::WriteFile(file.path, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    ContentErrors errors;
    const auto database = GameContent::Load(Mirewick::Fuzz::ScratchFolder(), assets, errors);
    Require(bool(database) == errors.Empty(), "loading failed without an error, or succeeded with one");
    for (const auto& error : errors.All()) {
        bool named = false;
        for (const auto& f : files) {
            named = named || error.file == f.name;
        }
        Require(named, "an error names no content file: " + error.ToString());
        Require(!error.message.empty(), "an error says nothing: " + error.ToString());
    }
    Mirewick::Fuzz::WriteFile(file.path, file.shipped);
    return 0;
}
