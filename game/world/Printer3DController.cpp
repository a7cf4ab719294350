/*
 * Drives the printing animation from one number, the print level, which climbs from -24 to about 6
 * and then stops. Start records the laser's authored width and position, and Update scales and
 * offsets those each frame. Below level 0 the resin sinks while the level rises at a steady rate;
 * the laser joins in above -5, and the material receives the level every frame.
 */
#include "game/world/Printer3DController.h"

#include <algorithm>
#include <numbers>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

ISLE_REGISTER_TYPE(Printer3DController, "Printer3DController") {
    type.Base<engine::Behaviour>()
        .Field("_animSpeed", &Printer3DController::_animSpeed)
        .Field("_baseLazerWidth", &Printer3DController::_baseLazerWidth)
        .Field("_baseLazerPos", &Printer3DController::_baseLazerPos)
        .Field("_lazerMoveDistance", &Printer3DController::_lazerMoveDistance)
        .Field("_liquidResinBasePos", &Printer3DController::_liquidResinBasePos)
        .Field("_printLevel", &Printer3DController::_printLevel)
        .Field("_liquidResinObj", &Printer3DController::_liquidResinObj)
        .Field("_3dLazerObj", &Printer3DController::_3dLazerObj)
        .Field("_3dPrintMaterial", &Printer3DController::_3dPrintMaterial)
        .Field("_showLaserEffect", &Printer3DController::_showLaserEffect);
}

namespace {

constexpr float kStartLevel = -24.0f;
constexpr float kLaserFromLevel = -5.0f;
constexpr float kFinalLevel = 6.0f;
constexpr float kResinFloor = 17.5f;

}  // namespace

void Printer3DController::Start() {
    _animSpeed = 0.82f;
    if (engine::SceneObject* resin = _liquidResinObj.get()) _liquidResinBasePos = resin->transform().position();
    _printLevel = kStartLevel;
    // The authored width has to be read before the laser is hidden at the end of Start; read
    // afterwards, it would be 0 and the laser would never show.
    if (engine::LineRenderer* laser = _showLaserEffect.get()) _baseLazerWidth = laser->widthMultiplier();
    if (engine::SceneObject* laserObj = _3dLazerObj.get()) _baseLazerPos = laserObj->transform().localPosition().x;
    _lazerMoveDistance = -5.0f;
    if (engine::LineRenderer* laser = _showLaserEffect.get()) laser->widthMultiplier(0.0f);
}

void Printer3DController::Update() {
    const float dt = engine::Time::deltaTime();
    float& p = _printLevel;
    if (p > kLaserFromLevel) {
        // Laser progress: about 0.06 at level -5 and 1.75 at level 6. The width follows half a
        // sine wave that closes once c * 0.618 reaches 1, near level 5.14, so the laser vanishes
        // shortly before the print ends. The outer max catches a slightly negative sine at pi.
        const float c = (p + 5.375f) / 6.5f;
        if (engine::LineRenderer* laser = _showLaserEffect.get()) {
            const float sheet = std::max(0.0f, std::sin(std::min(1.0f, c * 0.618f) * std::numbers::pi_v<float>));
            laser->widthMultiplier(_baseLazerWidth * 1.82f * sheet);
        }
        if (engine::SceneObject* laserObj = _3dLazerObj.get()) {
            engine::Vector3 local = laserObj->transform().localPosition();
            local.x = _baseLazerPos + c * _lazerMoveDistance;
            laserObj->transform().localPosition(local);
        }
    }
    if (p < 0.0f) {
        // At speed 0.82 this adds 2.46 levels a second, so reaching 0 takes just under 10 seconds.
        p += dt * 6.0f * _animSpeed * 0.5f;
        if (engine::SceneObject* resin = _liquidResinObj.get()) {
            engine::Vector3 at = resin->transform().position();
            if (at.y > kResinFloor) {
                at.y -= dt * 0.5625f * _animSpeed * 1.618f;
                resin->transform().position(at);
            }
        }
    } else if (p < kFinalLevel) {
        // Speeds up as it climbs, from 1.23 levels a second at 0 to about 1.6 near 6. The last
        // step may pass 6 slightly, as nothing clamps it.
        p += _animSpeed * dt * (p * 0.15f + 3.0f) * 0.5f;
    }
    if (engine::Material* material = _3dPrintMaterial.get()) material->SetFloat("_ManualControl", p);
}
