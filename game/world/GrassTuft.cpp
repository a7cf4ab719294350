/*
 * Animates one tuft through two timers that Update advances: one for growing, one for shrinking,
 * each resting at its idle value. Start schedules GrowGrass, which starts the first timer and
 * schedules NoticeMe; that punches the scale and schedules itself again. ShrinkGrass starts the
 * second timer, at whose end the grass object is switched off. TWEENING is shared by the punches,
 * so that two do not run at once.
 */
#include "game/world/GrassTuft.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/characters/Player.h"
#include "game/world/LevelChunk.h"
#include "game/world/ParticleManager.h"

ISLE_REGISTER_TYPE(GrassTuft, "GrassTuft") {
    type.Base<engine::Behaviour>()
        .Field("TWEENING", &GrassTuft::TWEENING)
        .Field("_targetYOffset", &GrassTuft::_targetYOffset)
        .Field("_startYOffset", &GrassTuft::_startYOffset)
        .Field("_tuftAnimTime", &GrassTuft::_tuftAnimTime)
        .Field("_shrinkAnimTime", &GrassTuft::_shrinkAnimTime)
        .Field("_grassObj", &GrassTuft::_grassObj)
        .Field("_rend", &GrassTuft::_rend)
        .Field("_box", &GrassTuft::_box)
        .Method("GrowGrass", &GrassTuft::GrowGrass)
        .Method("NoticeMe", &GrassTuft::NoticeMe)
        .Method("ShrinkGrass", &GrassTuft::ShrinkGrass);
}

namespace {

constexpr float kGrowRate = 1.382f;
constexpr float kShrinkRate = 0.618f;
constexpr float kColliderOnBelow = 0.5f;
constexpr float kGrowEndsBelow = 0.25f;
constexpr float kShrinkEndsAbove = 0.382f;
constexpr float kSinkDepth = 0.5f;

float TwoRandoms() { return engine::Random::value() + engine::Random::value(); }

}  // namespace

void GrassTuft::Awake() {
    if (engine::SceneObject* grass = _grassObj.get()) {
        engine::Vector3 local = grass->transform().localPosition();
        _targetYOffset = local.y;
        // A local height of 0.2 gives a start offset of 1.0 and a target of 0.2. While growing,
        // Update moves from the target to the start offset, not the other way round.
        _startYOffset = 5.0f * local.y;
        local.y = _startYOffset;
        grass->transform().localPosition(local);
    }
    // Its own material, so each tuft fades on its own.
    if (engine::MeshRenderer* rend = _rend.get()) rend->material();
    if (engine::BoxCollider* box = _box.get()) box->enabled(false);
    // 1 is the idle value of this timer; anything lower would make Update run the shrink phase at
    // once.
    _shrinkAnimTime = 1.0f;
}

// Two random values add up to between 0 and 2, so growth begins after about 0.7 to 1.37 seconds
// and neighbouring tufts do not start together.
void GrassTuft::Start() { Invoke("GrowGrass", 0.7f + 0.333f * TwoRandoms()); }

void GrassTuft::GrowGrass() {
    if (engine::SceneObject* grass = _grassObj.get()) grass->SetActive(true);
    _tuftAnimTime = 1.0f;
    Invoke("NoticeMe", 0.5f + TwoRandoms());
}

// A wobble that finds a punch still running ends the wobbling: nothing more is scheduled.
void GrassTuft::NoticeMe() {
    if (TWEENING) return;
    Punch(0.618f);
    Invoke("NoticeMe", 1.0f + 1.5f * TwoRandoms());
}

void GrassTuft::ShrinkGrass() {
    _shrinkAnimTime = 0.0f;
    engine::SceneObject* grass = _grassObj.get();
    if (grass != nullptr) {
        // From here on the offsets are world heights, where growing used local ones. Both get the
        // same value, so the blend in Update gives that height whatever the ease returns.
        _targetYOffset = _startYOffset = grass->transform().position().y - kSinkDepth;
        // Left behind on the tile while the pickup flies off; without a tile it sinks in place.
        if (LevelChunk* tile = Player::GetLevelChunk()) grass->transform().SetParent(&tile->transform(), true);
    }
    if (engine::Template* effect = ParticleManager::Get_GoldPullFX()) {
        engine::Instantiate(*effect, transform().position() + engine::Vector3(0.0f, 0.18f, 0.0f), engine::Quaternion::identity());
    }
    if (!TWEENING) Punch(0.382f);
}

void GrassTuft::Punch(float height) {
    TWEENING = true;
    // The tuft may be gone when the punch ends, so the callback holds a Ref and checks it instead
    // of using this.
    engine::Ref<GrassTuft> self(this);
    engine::DOPunchScale(transform(), engine::Vector3(0.0f, height, 0.0f), 1.0f, 2, 1.382f).OnComplete([self] {
        if (GrassTuft* tuft = self.get()) tuft->TWEENING = false;
    });
}

void GrassTuft::SetCutoff(float value) {
    engine::MeshRenderer* rend = _rend.get();
    if (rend == nullptr) return;
    if (auto material = rend->material()) material->SetFloat("_Cutoff", value);
}

void GrassTuft::Update() {
    const float dt = engine::Time::deltaTime();
    engine::SceneObject* grass = _grassObj.get();
    // Runs from 1 down to 0.25, about 0.54 seconds at 1.382 per second. The collider comes on
    // below 0.5, after about 0.36 seconds.
    if (_tuftAnimTime > 0.0f) {
        _tuftAnimTime -= dt * kGrowRate;
        SetCutoff(_tuftAnimTime * 0.5f + 0.5f);
        const float b = engine::EaseEvaluate(engine::Ease::OutBounce, 1.0f - _tuftAnimTime);
        if (grass != nullptr) {
            engine::Vector3 local = grass->transform().localPosition();
            local.y = b * _startYOffset + (1.0f - b) * _targetYOffset;
            grass->transform().localPosition(local);
        }
        if (_tuftAnimTime < kColliderOnBelow) {
            if (engine::BoxCollider* box = _box.get()) box->enabled(true);
        }
        // Setting 0 ends the phase early, and the grass keeps the height it was just given.
        if (_tuftAnimTime < kGrowEndsBelow) _tuftAnimTime = 0.0f;
    }
    // Runs from 0 up to 0.382 at 0.618 per second, about 0.62 seconds, while the cutoff climbs
    // from 0.5 to about 0.69.
    if (_shrinkAnimTime < 1.0f) {
        _shrinkAnimTime += dt * kShrinkRate;
        SetCutoff(_shrinkAnimTime * 0.5f + 0.5f);
        const float q = engine::EaseEvaluate(engine::Ease::InQuint, 1.0f - _shrinkAnimTime);
        if (grass != nullptr) {
            engine::Vector3 at = grass->transform().position();
            at.y = q * _startYOffset + (1.0f - q) * _targetYOffset;
            grass->transform().position(at);
        }
        if (_shrinkAnimTime > kShrinkEndsAbove) {
            if (grass != nullptr) grass->SetActive(false);
            // Back to idle, so the block does not run again until the next ShrinkGrass.
            _shrinkAnimTime = 1.0f;
        }
    }
}
