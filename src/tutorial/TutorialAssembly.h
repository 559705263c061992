#pragma once

namespace Mirewick {

class AssemblyContext;

/// The tutorials' part of the scene: the dialogue box over everything, raised through
/// `TriggerDialogue` (its tables were read with the content); the tutorial overlay, one
/// controller per authored tutorial and the manager that routes `TriggerTutorial` to them; the
/// opening and crafting scenarios, with the operations the authored parts call bound to them,
/// to the shop and to the pond panel.
class TutorialAssembly {
public:
    TutorialAssembly() = delete;

    static void BuildDialogue(AssemblyContext& ctx);
    /// After every panel the tutorials point into.
    static void BuildTutorials(AssemblyContext& ctx);
};

}  // namespace Mirewick
