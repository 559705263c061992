#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// A made-up language for checking the interface before any translator has worked: every text
/// comes back about 40 % longer (as German or French often are), its letters accented and
/// bracketed, so a label that overflows, a text cut short (its "]" missing) and a text that skips
/// the catalogue (still plain English) all show at a glance.
///
/// Placeholders ({0}, %d, %.1f) and line breaks stay exactly where they were, so formatted texts
/// keep working; each line of a text is lengthened on its own, so that wrapped and multi-line
/// labels are checked line by line.
class PseudoTranslation {
public:
    /// Extra length, in code points, for every line of n code points: at least the two brackets.
    static constexpr double LENGTHENING = 0.4;
    /// The longest word of padding added to a line that has several words.
    static constexpr long MAX_FILLER_WORD = 5;

    PseudoTranslation() = delete;

    /// "Finish now" -> "[Fíñíšĥ ñóŵ~~]".
    static std::string Apply(std::string_view english);

    /// Whether a shown text went through the pseudo-translation: every letter of it lies inside
    /// brackets, as `Apply` leaves them. Texts without letters (numbers, prices) pass, and so does
    /// a text put together of translated parts and numbers ("[Ďáý ]3").
    static bool IsMarked(std::string_view shown);
};

}  // namespace Engine
