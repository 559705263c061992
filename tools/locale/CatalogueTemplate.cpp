#include "CatalogueTemplate.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "engine/PoCatalogue.h"

namespace Mirewick::Locale {

namespace {

/// A text as a catalogue writes it: one quoted line, or, when it holds line breaks, an empty
/// first line and one line per line of text, as gettext's tools do.
std::string Strings(const std::string& keyword, const std::string& text) {
    const std::size_t inner = text.find('\n');
    if (inner == std::string::npos || inner + 1 == text.size()) {
        return keyword + " " + Engine::PoCatalogue::Quote(text) + "\n";
    }
    std::string out = keyword + " \"\"\n";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
        out += Engine::PoCatalogue::Quote(text.substr(pos, stop - pos)) + "\n";
        pos = stop;
    }
    return out;
}

std::string Shown(const std::string& text) {
    return Engine::PoCatalogue::Quote(text);
}

}  // namespace

std::vector<CatalogueTemplate::Entry> CatalogueTemplate::FromTexts(const std::vector<FoundText>& found) {
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> index;
    for (const FoundText& f : found) {
        auto [it, fresh] = index.emplace(f.text, entries.size());
        if (fresh) {
            entries.push_back({f.text, {}, f.line > 0 ? f.file + ":" + std::to_string(f.line) : f.file});
        }
        std::vector<std::string>& files = entries[it->second].files;
        if (std::find(files.begin(), files.end(), f.file) == files.end()) {
            files.push_back(f.file);
        }
    }
    return entries;
}

std::string CatalogueTemplate::Write(const std::vector<Entry>& entries) {
    std::string out =
        "# The texts of Mirewick, in English, for translation.\n"
        "# Written by mirewick-pot from the Tr() texts of src/ and the shown texts of content/:\n"
        "# do not edit; see content/locale/README.md.\n"
        "#, fuzzy\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: Mirewick\\n\"\n"
        "\"Language: \\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const Entry& e : entries) {
        out += "\n#:";
        for (const std::string& file : e.files) {
            out += " " + file;
        }
        out += "\n" + Strings("msgid", e.text) + "msgstr \"\"\n";
    }
    return out;
}

std::vector<std::string> CatalogueTemplate::CheckTemplate(const std::vector<Entry>& entries,
                                                          const std::string& templateText,
                                                          const std::string& templateName) {
    std::vector<std::string> problems;
    std::string error;
    const std::optional<Engine::PoCatalogue> committed = Engine::PoCatalogue::Parse(templateText, error);
    if (!committed) {
        problems.push_back(templateName + ": " + error);
        return problems;
    }
    std::set<std::string> inTemplate;
    for (const Engine::PoCatalogue::Entry& e : committed->Entries()) {
        inTemplate.insert(e.id);
    }
    std::set<std::string> shown;
    for (const Entry& e : entries) {
        shown.insert(e.text);
        if (!inTemplate.count(e.text)) {
            problems.push_back(templateName + " lacks " + Shown(e.text) + " (" + e.firstPlace + ")");
        }
    }
    for (const Engine::PoCatalogue::Entry& e : committed->Entries()) {
        if (!shown.count(e.id)) {
            problems.push_back(templateName + ":" + std::to_string(e.line) + ": " + Shown(e.id) +
                               " is shown nowhere any more");
        }
    }
    if (problems.empty() && templateText != Write(entries)) {
        problems.push_back(templateName +
                           " has the right texts but not as they are written now "
                           "(their files or order changed)");
    }
    return problems;
}

std::vector<std::string> CatalogueTemplate::CheckCatalogue(const std::vector<Entry>& entries,
                                                           const std::string& text, const std::string& name,
                                                           std::size_t& translated) {
    std::vector<std::string> problems;
    translated = 0;
    std::string error;
    const std::optional<Engine::PoCatalogue> catalogue = Engine::PoCatalogue::Parse(text, error);
    if (!catalogue) {
        problems.push_back(name + ":" + (error.rfind("line ", 0) == 0 ? error.substr(5) : " " + error));
        return problems;
    }
    std::set<std::string> shown;
    for (const Entry& e : entries) {
        shown.insert(e.text);
        if (catalogue->Find(e.text)) {
            ++translated;
        }
    }
    for (const Engine::PoCatalogue::Entry& e : catalogue->Entries()) {
        if (!e.context.empty() || e.idPlural || !shown.count(e.id)) {
            problems.push_back(name + ":" + std::to_string(e.line) + ": " + Shown(e.id) +
                               " is not in the template (its English text changed or went away)");
        }
    }
    return problems;
}

}  // namespace Mirewick::Locale
