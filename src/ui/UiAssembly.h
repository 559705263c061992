#pragma once

namespace Mirewick {

class AssemblyContext;

/// The interface shell's part of the scene: the main interface over the town (the status bar
/// and the buttons that open the panels), the sound and the settings window, the town-naming
/// panel and the warning notice, and last the effects over everything (floating texts, particle
/// bursts) and the intro video.
///
/// Provides `MainInterfaceView::Widgets`, for the panels that wire their opening buttons, and the
/// panels' `UiKit::OpeningAnimation`.
class UiAssembly {
public:
    UiAssembly() = delete;

    static void BuildMainInterface(AssemblyContext& ctx);
    /// The audio manager with the authored sounds, and the settings window opened by the main
    /// interface's gear (provides both).
    static void BuildAudioAndSettings(AssemblyContext& ctx);
    /// The town-naming panel (the opening tutorial, the town hall) and the warning notice.
    static void BuildNamingAndWarning(AssemblyContext& ctx);
    static void BuildEffects(AssemblyContext& ctx);
};

}  // namespace Mirewick
