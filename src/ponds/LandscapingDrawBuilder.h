#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/ChannelTypes.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiText;
class UiWidget;
}  // namespace Engine

namespace Mirewick {
class ICameraController;
class ListingObjUI;
}  // namespace Mirewick

namespace Mirewick::World {

class ButtonTab;

/// The drawing surface of pond landscaping: a full-screen layer over the town on which the
/// player paints pond tiles cell by cell, or picks tiles to remove.
///
/// While a press on the surface is held, the finger's path becomes a sequence of distinct grid
/// cells, each handed once, with the current mode, to the action the landscaping manager
/// installed; what a cell means is the action's business. Near a screen edge the camera pans
/// instead, and once it has panned the rest of that press paints nothing, so a finger parked at
/// the edge does not smear tiles over the town flying past. Between presses the last cell is
/// forgotten, so every press hands out the cell it starts on.
///
/// Two tabs pick the mode: drawing, or taking back cells chosen earlier in the same panel. The
/// apply, delete and close buttons and the price tags are configured by the manager through
/// `LandscapingBuilderEvents`, which this component installs when it initialises.
class LandscapingDrawBuilder : public Engine::Component {
public:
    enum class DrawMode : std::int32_t { Drawing = 0, CancelSelected = 1 };
    using DrawAction = std::function<void(IBaseGround*, DrawMode)>;

    static constexpr float VIEW_PORT_X_VALUE = 0.15f;
    static constexpr float VIEW_PORT_Y_VALUE = 0.1f;
    static constexpr float CAMERA_MOVEMENT_PER_ZOOM_MULTIPLY = 0.6f;
    static constexpr int LEFT_BUTTON_MOUSE_ID = 0;
    static constexpr const char* DRAWING_HINT = TrMark("Drag across the grass to dig your pond");
    static constexpr const char* DRAWING_ERASE_HINT = TrMark("Drag over new water to fill it in again");
    static constexpr const char* DELETING_HINT = TrMark("Tap the pond tiles to take away");
    static constexpr const char* DELETING_ERASE_HINT = TrMark("Tap a marked tile to keep it");

    /// The panel's authored pieces; any may be missing in a stripped-down scene.
    struct Authored {
        /// The panel's root, shown while drawing.
        Engine::SceneObject* ui = nullptr;
        /// The full-screen layer whose presses paint.
        Engine::UiWidget* drawingSurface = nullptr;
        Engine::UiButton* applyButton = nullptr;
        Engine::UiButton* destroyTileButton = nullptr;
        Engine::UiButton* closeButton = nullptr;
        ButtonTab* drawModeButton = nullptr;
        ButtonTab* eraseModeButton = nullptr;
        ListingObjUI* pebblesPriceTag = nullptr;
        ListingObjUI* shinyPebblesPriceTag = nullptr;
        /// Says what a stroke does now.
        Engine::UiText* hintText = nullptr;
    };

    LandscapingDrawBuilder() = default;
    explicit LandscapingDrawBuilder(const Authored& authored);

    /// Installs the hooks, takes the camera and its edge bands and wires the tabs. Called once
    /// by the start-up sequence.
    void Initialize();

    void SetCurrentMode(DrawMode mode);
    /// Opens the surface, with a price of 0 unless tiles are being removed (which is free).
    void StartDrawingLandscaping();
    void SetOnDrawAction(DrawAction OnDrawing) { this->OnDrawing = std::move(OnDrawing); }
    /// The apply button does `OnApply` only, and shows.
    void SetApplyButtonAction(Callback OnApply);
    /// Delete mode: the apply button hides, the delete button does `action` only, and shows.
    void SetDestroyTileAction(Callback action);
    void SetCloseButtonAction(Callback OnClose);
    void HideCloseButton();
    /// Each price on its currency's tag (ShinyPebbles for anything but Pebbles); an empty list
    /// changes nothing.
    void SetStringPrice(const std::vector<PaymentCurrency>& payments);
    /// Closes the surface, back in drawing mode, and ends editing mode.
    void ClosePanel();

    // The surface's presses.
    void OnPointerDown();
    void OnPointerUp();
    /// One frame of a held press at a screen position: edge panning, else the cell under it.
    void CheckingGrid(Engine::Vec2 screenPos, float dt);

    // State, for the panel's callers and tests.
    bool IsEditMode() const { return isEditMode; }
    bool IsPointerDrag() const { return isPointerDrag; }
    bool IsMovingCamera() const { return isMovingCamera; }
    /// Set by `SetDestroyTileAction`, cleared by `SetApplyButtonAction`.
    bool IsDeleteMode() const { return isDeleteMode; }
    DrawMode CurrentMode() const { return currentMode; }
    Engine::Vec2Int LastPos() const { return lastPos; }
    float CurrentMovementSpeedMultiply() const { return currentMovementSpeedMultiply; }

protected:
    void OnUpdate(float dt) override;
    void OnDestroy() override;

private:
    void InstallHooks();
    /// What a stroke does in this mode, on the hint line.
    void ShowHint();
    void SetViewportThresholds();
    void SetButtonAction(Engine::UiButton* button, Engine::Subscription& slot, Callback action);
    ICameraController* Camera();

    Engine::SceneObject* _ui = nullptr;
    Engine::UiWidget* _drawingSurface = nullptr;
    Engine::UiButton* _applyButton = nullptr;
    Engine::UiButton* _destroyTileButton = nullptr;
    Engine::UiButton* _closeButton = nullptr;
    ButtonTab* _drawModeButton = nullptr;
    ButtonTab* _eraseModeButton = nullptr;
    ListingObjUI* pebblesPriceTag = nullptr;
    ListingObjUI* shinyPebblesPriceTag = nullptr;
    Engine::UiText* _hintText = nullptr;

    DrawAction OnDrawing;
    ICameraController* cameraController = nullptr;
    bool isEditMode = false;
    bool isPointerDrag = false;
    bool isMovingCamera = false;
    bool isDeleteMode = false;
    Engine::Vec2Int lastPos;
    /// Whether `lastPos` was handed out in the current press: between presses it reads (0, 0),
    /// and without this a press starting on cell (0, 0) would paint nothing there.
    bool hasLastPos = false;
    float currentMovementSpeedMultiply = 0.0f;
    float topViewport = 0.0f;
    float rightViewport = 0.0f;
    float downViewport = 0.0f;
    float leftViewport = 0.0f;
    DrawMode currentMode = DrawMode::Drawing;

    Engine::Subscription _applyAction;
    Engine::Subscription _destroyTileAction;
    Engine::Subscription _closeAction;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick::World
