// A translation's catalogue (a `.po` file) as the game reads it at start, and the texts it then
// shows with it.
//
// Promises checked: a text either reads as a catalogue or is refused with the line of its first
// mistake; every entry read quotes back to the same texts; each translation the game would show
// keeps its English text's placeholders, and so does the pseudo-translation of every text; a
// translation is found by its English text, and filling in its placeholders never fails.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/PoCatalogue.h"
#include "engine/PseudoTranslation.h"
#include "engine/Translation.h"

namespace {

using Engine::PoCatalogue;
using Mirewick::Fuzz::Require;

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::size_t LineCount(std::string_view text) {
    return std::size_t(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<PoCatalogue> catalogue = PoCatalogue::Parse(text, error);
    if (!catalogue) {
        Require(error.rfind("line ", 0) == 0, "a refusal without its line");
        const std::size_t line = std::stoul(error.substr(5));
        Require(line >= 1 && line <= LineCount(text), "a refusal names a line the text does not have");
        return 0;
    }
    std::string again;
    for (const PoCatalogue::Entry& e : catalogue->Entries()) {
        if (e.idPlural) {
            continue;
        }
        if (e.fuzzy) {
            again += "#, fuzzy\n";
        }
        if (!e.context.empty()) {
            again += "msgctxt " + PoCatalogue::Quote(e.context) + "\n";
        }
        again += "msgid " + PoCatalogue::Quote(e.id) + "\nmsgstr " + PoCatalogue::Quote(e.str) + "\n\n";
        const std::string pseudo = Engine::PseudoTranslation::Apply(e.id);
        Require(Sorted(PoCatalogue::Placeholders(pseudo)) == Sorted(PoCatalogue::Placeholders(e.id)),
                "the pseudo-translation changes a placeholder");
        if (!e.context.empty()) {
            continue;  // shown only where the game asks for its context, which it never does
        }
        const std::string* shown = catalogue->Find(e.id);
        Require((shown != nullptr) == (!e.fuzzy && !e.str.empty()),
                "a translation shown while fuzzy or empty, or not shown while checked");
        if (shown) {
            Require(*shown == e.str, "a translation found for another entry");
            Require(Sorted(PoCatalogue::Placeholders(*shown)) == Sorted(PoCatalogue::Placeholders(e.id)),
                    "a translation shown with other placeholders than its text");
        }
    }
    const std::optional<PoCatalogue> reread = PoCatalogue::Parse(again, error);
    Require(reread.has_value(), "the entries read do not quote back into a catalogue");
    std::size_t plain = 0;
    for (const PoCatalogue::Entry& e : catalogue->Entries()) {
        if (e.idPlural) {
            continue;
        }
        const PoCatalogue::Entry& back = reread->Entries()[plain++];
        Require(back.id == e.id && back.str == e.str && back.context == e.context && back.fuzzy == e.fuzzy,
                "an entry quotes back to other texts");
    }
    Engine::Translation::Scope scope(Engine::Translation::FromCatalogue("xx", *catalogue));
    for (const PoCatalogue::Entry& e : catalogue->Entries()) {
        Engine::TrFormat(e.id, {"a", "b", "c"});
    }
    return 0;
}
