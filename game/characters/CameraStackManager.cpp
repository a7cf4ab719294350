/*
 * Looks both cameras up afresh on every enable, switches the interface camera to overlay and puts
 * it in the game camera's stack. Disabling takes it out again and makes it a base camera. When
 * either camera is missing on enable, nothing is stacked.
 */
#include "game/characters/CameraStackManager.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "framework/Facades.h"
#include "presentation/ScreenFacade.h"

ISLE_REGISTER_TYPE(CameraStackManager, "CameraStackManager") { type.Base<engine::Behaviour>(); }

void CameraStackManager::OnEnable() {
    _gameCamera = engine::Camera::main();
    TavikEngine::ScreenFacade* screens = Facades<TavikEngine::ScreenFacade>::Instance();
    _uiCamera = screens != nullptr ? screens->_pMainUICamera() : nullptr;
    if (!_uiCamera || !_gameCamera) return;
    _uiCameraUACD = _uiCamera;
    _gameCameraUACD = _gameCamera;
    _uiCameraUACD->renderType(engine::CameraRenderType::Overlay);
    auto& stack = _gameCameraUACD->cameraStack();
    // The search keeps the camera from being listed twice when the stack already holds it.
    if (std::find(stack.begin(), stack.end(), _uiCamera) == stack.end()) stack.push_back(_uiCamera);
    _gameCameraUACD->renderType(engine::CameraRenderType::Base);
}

void CameraStackManager::OnDisable() {
    if (!_uiCameraUACD || !_gameCameraUACD) return;
    _uiCameraUACD->renderType(engine::CameraRenderType::Base);
    auto& stack = _gameCameraUACD->cameraStack();
    stack.erase(std::remove(stack.begin(), stack.end(), _uiCameraUACD), stack.end());
}
