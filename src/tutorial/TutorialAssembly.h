#pragma once

namespace Mirewick {

class AssemblyContext;

/// The tutorials' part of the scene: the dialogue box over everything, raised through
/// `TriggerDialogue` (its tables were read with the content).
class TutorialAssembly {
public:
    TutorialAssembly() = delete;

    static void BuildDialogue(AssemblyContext& ctx);
};

}  // namespace Mirewick
