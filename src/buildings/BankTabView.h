#pragma once

#include "buildings/BankDepositUITab.h"
#include "engine/ui/UiLayout.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick::World {

/// Builds the bank tab of the object info panel: on the left the deposit's description, its
/// profit, the amount field (or the countdown while a deposit runs) and the deposit or claim
/// button with the level's terms under it; on the right a number pad of 1 to 9, a backspace
/// (tap: one digit, hold: all) and 0.
///
/// Stable names: `_bankTabUI`, `_bankDescText`, `_bankProfitText`, `_bankTimer`,
/// `_bankInputFieldPebblesAmount`, `_bankSendingButton`, `_bankClaimButton`, `_bankTermText`,
/// `_bankNumberPad` with `_bankNumbButton_0` … `_bankNumbButton_9` and `_bankBackspaceButton`.
class BankTabView {
public:
    BankTabView() = delete;

    /// The tab under `board` at `area` (hidden).
    static BankDepositUITab::Authored Build(Engine::SceneObject& board, const Engine::UiLayout& area);
};

}  // namespace Mirewick::World
