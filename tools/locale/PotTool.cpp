/*
 * Gathers the texts of the source tree and its content, then either writes the catalogue template
 * from them or compares the committed one with them. In both modes Run goes on to check the
 * translations' catalogues against the same entries. Failures along the way are appended to one
 * shared list of problems, which decides whether the template may be written, what goes to the
 * error stream and which exit code is returned.
 */
#include "PotTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "CatalogueTemplate.h"
#include "ShownContentTexts.h"
#include "engine/AppFolders.h"

namespace Mirewick::Locale {

namespace fs = std::filesystem;

// An unreadable source is reported and skipped, so one run can name several problems; the result
// is then incomplete, and callers must look at `problems` before using it.
std::vector<FoundText> PotTool::CollectTexts(const std::string& root, std::vector<std::string>& problems) {
    std::vector<std::string> sources;
    std::error_code ec;
    // With an error code the walk does not throw when `src` is missing or a step fails; the loop
    // ends and the check below reports it.
    for (fs::recursive_directory_iterator it(fs::path(root) / "src", ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path& path = it->path();
        if (it->is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp")) {
            // Paths are kept relative to the root and with forward slashes, so the template's
            // references do not depend on where the tree lies or on the platform.
            sources.push_back(fs::relative(path, root).generic_string());
        }
    }
    if (ec || sources.empty()) {
        problems.push_back(root + "/src: no sources to read");
    }
    // Directory order is unspecified. FromTexts keeps texts in the order first met, and
    // CheckTemplate compares the whole file text, so unsorted paths could make an unchanged tree
    // look stale.
    std::sort(sources.begin(), sources.end());
    std::vector<FoundText> found;
    for (const std::string& file : sources) {
        const std::optional<std::string> text = Engine::AppFolders::ReadText(root + "/" + file);
        if (!text) {
            problems.push_back(file + ": cannot be read");
            continue;
        }
        std::vector<FoundText> texts = TextExtractor::Extract(*text, file, problems);
        found.insert(found.end(), texts.begin(), texts.end());
    }
    // Content follows the sources, so a text found in both has its first place in the source.
    std::vector<FoundText> content = ShownContentTexts::Collect(root + "/content", problems);
    found.insert(found.end(), content.begin(), content.end());
    return found;
}

int PotTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string root = ".";
    bool write = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A `--root` without a value after it falls through to the usage message.
        if (args[i] == "--root" && i + 1 < args.size()) {
            root = args[++i];
        } else if (args[i] == "--write") {
            write = true;
        } else if (args[i] == "--check") {
            write = false;
        } else {
            err << "Usage: mirewick-pot [--root SOURCE_TREE] [--check | --write]\n";
            return args[i] == "--help" ? EXIT_OK : EXIT_USAGE;
        }
    }

    std::vector<std::string> problems;
    const std::vector<CatalogueTemplate::Entry> entries =
        CatalogueTemplate::FromTexts(CollectTexts(root, problems));
    const std::string templatePath = root + "/" + TEMPLATE_PATH;
    // Writing needs a clean collection: after a problem the old template stays untouched, rather
    // than losing the texts that could not be read.
    if (write && problems.empty()) {
        // Binary mode keeps line ends as Write makes them, since the check compares the text
        // exactly.
        std::ofstream file(templatePath, std::ios::binary | std::ios::trunc);
        file << CatalogueTemplate::Write(entries);
        // Flushing brings out buffered write errors before success is reported; a failed open is
        // caught here too.
        if (!file.flush()) {
            err << templatePath << ": cannot be written\n";
            return EXIT_PROBLEMS;
        }
        out << TEMPLATE_PATH << ": " << entries.size() << " texts written\n";
    } else if (!write) {
        const std::optional<std::string> committed = Engine::AppFolders::ReadText(templatePath);
        if (!committed) {
            problems.push_back(std::string(TEMPLATE_PATH) + ": cannot be read");
        } else {
            const auto stale = CatalogueTemplate::CheckTemplate(entries, *committed, TEMPLATE_PATH);
            problems.insert(problems.end(), stale.begin(), stale.end());
            if (!stale.empty()) {
                problems.push_back("(write the template afresh with: mirewick-pot --root " + root +
                                   " --write)");
            }
        }
    }

    std::vector<fs::path> catalogues;
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(fs::path(root) / "content/locale", ec)) {
        // The template itself ends in `.pot` and is therefore not taken for a translation.
        if (file.path().extension() == ".po") {
            catalogues.push_back(file.path());
        }
    }
    std::sort(catalogues.begin(), catalogues.end());
    std::string summary;
    for (const fs::path& path : catalogues) {
        const std::string name = "content/locale/" + path.filename().string();
        const std::optional<std::string> text = Engine::AppFolders::ReadText(path.string());
        if (!text) {
            problems.push_back(name + ": cannot be read");
            continue;
        }
        std::size_t translated = 0;
        // Catalogues are held against the texts just collected, not against the template on disk.
        const auto stale = CatalogueTemplate::CheckCatalogue(entries, *text, name, translated);
        problems.insert(problems.end(), stale.begin(), stale.end());
        summary += "; " + path.filename().string() + ": " + std::to_string(translated) + " translated";
    }

    for (const std::string& problem : problems) {
        err << problem << "\n";
    }
    // A stale catalogue gives this exit code in write mode too, even though the template has been
    // written by then.
    if (!problems.empty()) {
        return EXIT_PROBLEMS;
    }
    out << "mirewick.pot: " << entries.size() << " texts" << summary << "\n";
    return EXIT_OK;
}

}  // namespace Mirewick::Locale
