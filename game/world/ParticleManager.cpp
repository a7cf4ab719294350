/*
 * Hands out effect templates from one registered component, so callers need no reference of their
 * own. Start records the component in s_instance, OnDestroy and ResetForRun clear it, and the
 * getters read it on every call, through Field for single templates or directly for the list of
 * hits. GetByName reaches the same fields by string with the kEffects table, and EffectNames lists
 * the strings it accepts. A getter called before a registry has started, or after it is gone,
 * answers null, so callers must be ready for that.
 */
#include "game/world/ParticleManager.h"

#include <array>
#include <string>
#include <utility>

#include "engine/base/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"

engine::Ref<ParticleManager> ParticleManager::s_instance;

namespace {

// The flag exists for its initialiser, which hands the reset callback to the engine's statics
// while this file's globals are set up. Without the reset, a reference left from an earlier run
// that still tested as set would make the next run's Start skip registering, and the getters would
// go on reading the old one.
const bool s_registered = engine::Statics::Register([] { ParticleManager::ResetForRun(); });

using Member = engine::Ref<engine::Template> ParticleManager::*;

// Effect names (the getters' names without their prefix) and the field each one serves.
// The random hit has no single field and is answered apart.
const std::array<std::pair<std::string_view, Member>, 25> kEffects{{
    {"FinalBlowHitFX", &ParticleManager::_finalBlowHitFX},
    {"PaintImpactFX", &ParticleManager::_paintImpactFX},
    {"HeliFloorFX", &ParticleManager::_heliFloorFX},
    {"CelebrateConfettiFX", &ParticleManager::_celebrateConfettiFX},
    {"ColorChangeFX", &ParticleManager::_colorChangeFX},
    {"PushedBackDustFX", &ParticleManager::_dustImpactFX},
    {"DustChunkRevealFX", &ParticleManager::_dustChunkRevealFX},
    {"DustTrailFX", &ParticleManager::_bloodFX},
    {"CollectItemFX", &ParticleManager::_collectItemFX},
    {"GrassPullFX", &ParticleManager::_grassPullFX},
    {"GoldPullFX", &ParticleManager::_goldPullFX},
    {"FootstepDustFX", &ParticleManager::_footStepDustFX},
    {"FloatingHeartsFX", &ParticleManager::_heartsFX},
    {"FloatingSmileHeartsFX", &ParticleManager::_SmileHeartsFX},
    {"FloatingSadFacesFX", &ParticleManager::_SadFacesFX},
    {"FloatingDevilFacesFX", &ParticleManager::_DevilFacesFX},
    {"MatchCoupleFX", &ParticleManager::_matchFX},
    {"MatchCloudFX", &ParticleManager::_matchCloudFX},
    {"LoveGlintFX", &ParticleManager::_loveGlintFX},
    {"SingleLoveHeartFX", &ParticleManager::_singleLoveHeartFX},
    {"incorrectMatchImpactFX", &ParticleManager::_incorrectMatchImpactFX},
    {"ThrownImpactFX", &ParticleManager::_thrownImpactFX},
    {"MultiFacesFX", &ParticleManager::_multiFacesFX},
    {"ProjectileVOMFX", &ParticleManager::_projectileVOMFX},
    {"DemonZappFX", &ParticleManager::_zapFX},
}};

// Spelled once because two places need it: GetByName tests for it and EffectNames lists it.
constexpr std::string_view kRandomHit = "RandomHitFX";

// Resolves a pointer to member against the current registry: given `&ParticleManager::_zapFX`,
// `registry->*member` is that component's own `_zapFX`. The registry is looked up afresh on each
// call, so a replaced one takes effect at once. A null result does not tell a caller whether the
// registry or just the template is lacking.
engine::Template* Field(Member member) {
    ParticleManager* registry = ParticleManager::_instance();
    return registry != nullptr ? (registry->*member).get() : nullptr;
}

}  // namespace

// The strings repeat the member names exactly, mixed capitals included. A new single effect needs
// its field, a row here, a row in kEffects with the array size raised to match, and a getter.
ISLE_REGISTER_TYPE(ParticleManager, "ParticleManager") {
    type.Base<engine::Behaviour>()
        .Field("_hits", &ParticleManager::_hits)
        .Field("_finalBlowHitFX", &ParticleManager::_finalBlowHitFX)
        .Field("_paintImpactFX", &ParticleManager::_paintImpactFX)
        .Field("_heliFloorFX", &ParticleManager::_heliFloorFX)
        .Field("_celebrateConfettiFX", &ParticleManager::_celebrateConfettiFX)
        .Field("_colorChangeFX", &ParticleManager::_colorChangeFX)
        .Field("_dustImpactFX", &ParticleManager::_dustImpactFX)
        .Field("_dustChunkRevealFX", &ParticleManager::_dustChunkRevealFX)
        .Field("_bloodFX", &ParticleManager::_bloodFX)
        .Field("_collectItemFX", &ParticleManager::_collectItemFX)
        .Field("_grassPullFX", &ParticleManager::_grassPullFX)
        .Field("_goldPullFX", &ParticleManager::_goldPullFX)
        .Field("_footStepDustFX", &ParticleManager::_footStepDustFX)
        .Field("_heartsFX", &ParticleManager::_heartsFX)
        .Field("_SmileHeartsFX", &ParticleManager::_SmileHeartsFX)
        .Field("_SadFacesFX", &ParticleManager::_SadFacesFX)
        .Field("_DevilFacesFX", &ParticleManager::_DevilFacesFX)
        .Field("_matchFX", &ParticleManager::_matchFX)
        .Field("_matchCloudFX", &ParticleManager::_matchCloudFX)
        .Field("_loveGlintFX", &ParticleManager::_loveGlintFX)
        .Field("_singleLoveHeartFX", &ParticleManager::_singleLoveHeartFX)
        .Field("_incorrectMatchImpactFX", &ParticleManager::_incorrectMatchImpactFX)
        .Field("_thrownImpactFX", &ParticleManager::_thrownImpactFX)
        .Field("_multiFacesFX", &ParticleManager::_multiFacesFX)
        .Field("_projectileVOMFX", &ParticleManager::_projectileVOMFX)
        .Field("_zapFX", &ParticleManager::_zapFX);
}

void ParticleManager::Start() {
    // The first registry to start serves everyone; a second stays unregistered.
    if (!s_instance) s_instance = engine::Ref<ParticleManager>(this);
}

// Only the registered component clears the slot, so destroying a spare one leaves the getters
// working. A spare that has already started does not take over when the registered one goes; the
// slot stays empty until some registry's Start runs again.
void ParticleManager::OnDestroy() {
    if (s_instance.get() == this) s_instance.reset();
}

engine::Template* ParticleManager::Get_RandomHitFX() {
    ParticleManager* registry = _instance();
    if (registry == nullptr || registry->_hits.empty()) return nullptr;
    // The empty list was ruled out above, so the range holds at least one index. The pick is used
    // unchecked, which relies on Range leaving out its upper bound: with 3 hits it must give 0, 1
    // or 2.
    const int pick = engine::Random::Range(0, static_cast<int>(registry->_hits.size()));
    return registry->_hits[static_cast<std::size_t>(pick)].get();
}

// The getters from here to Get_DemonZappFX each name one field, and the same pairs stand in
// kEffects, so a change to one needs the other. Several getters and fields differ in name:
// Get_DustTrailFX reads `_bloodFX`, and Get_PushedBackDustFX reads `_dustImpactFX`.
engine::Template* ParticleManager::Get_FinalBlowHitFX() { return Field(&ParticleManager::_finalBlowHitFX); }
engine::Template* ParticleManager::GetPaintImpactFX() { return Field(&ParticleManager::_paintImpactFX); }
engine::Template* ParticleManager::Get_HeliFloorFX() { return Field(&ParticleManager::_heliFloorFX); }
engine::Template* ParticleManager::Get_CelebrateConfettiFX() { return Field(&ParticleManager::_celebrateConfettiFX); }
engine::Template* ParticleManager::Get_ColorChangeFX() { return Field(&ParticleManager::_colorChangeFX); }
engine::Template* ParticleManager::Get_PushedBackDustFX() { return Field(&ParticleManager::_dustImpactFX); }
engine::Template* ParticleManager::Get_DustChunkRevealFX() { return Field(&ParticleManager::_dustChunkRevealFX); }
engine::Template* ParticleManager::Get_DustTrailFX() { return Field(&ParticleManager::_bloodFX); }
engine::Template* ParticleManager::Get_CollectItemFX() { return Field(&ParticleManager::_collectItemFX); }
engine::Template* ParticleManager::Get_GrassPullFX() { return Field(&ParticleManager::_grassPullFX); }
engine::Template* ParticleManager::Get_GoldPullFX() { return Field(&ParticleManager::_goldPullFX); }
engine::Template* ParticleManager::Get_FootstepDustFX() { return Field(&ParticleManager::_footStepDustFX); }
engine::Template* ParticleManager::Get_FloatingHeartsFX() { return Field(&ParticleManager::_heartsFX); }
engine::Template* ParticleManager::Get_FloatingSmileHeartsFX() { return Field(&ParticleManager::_SmileHeartsFX); }
engine::Template* ParticleManager::Get_FloatingSadFacesFX() { return Field(&ParticleManager::_SadFacesFX); }
engine::Template* ParticleManager::Get_FloatingDevilFacesFX() { return Field(&ParticleManager::_DevilFacesFX); }
engine::Template* ParticleManager::Get_MatchCoupleFX() { return Field(&ParticleManager::_matchFX); }
engine::Template* ParticleManager::Get_MatchCloudFX() { return Field(&ParticleManager::_matchCloudFX); }
engine::Template* ParticleManager::Get_LoveGlintFX() { return Field(&ParticleManager::_loveGlintFX); }
engine::Template* ParticleManager::Get_SingleLoveHeartFX() { return Field(&ParticleManager::_singleLoveHeartFX); }
engine::Template* ParticleManager::Get_incorrectMatchImpactFX() { return Field(&ParticleManager::_incorrectMatchImpactFX); }
engine::Template* ParticleManager::Get_ThrownImpactFX() { return Field(&ParticleManager::_thrownImpactFX); }
engine::Template* ParticleManager::Get_MultiFacesFX() { return Field(&ParticleManager::_multiFacesFX); }
engine::Template* ParticleManager::Get_ProjectileVOMFX() { return Field(&ParticleManager::_projectileVOMFX); }
engine::Template* ParticleManager::Get_DemonZappFX() { return Field(&ParticleManager::_zapFX); }

// Matches the whole name and its case, so "incorrectMatchImpactFX" needs its small first letter.
// The error is logged for unknown names only; a known effect with no registry to read from comes
// back null without a message.
engine::Template* ParticleManager::GetByName(std::string_view effectName) {
    if (effectName == kRandomHit) return Get_RandomHitFX();
    for (const auto& [name, member] : kEffects) {
        if (name == effectName) return Field(member);
    }
    engine::Log::Error("No effect with name: " + std::string(effectName));
    return nullptr;
}

const std::vector<std::string_view>& ParticleManager::EffectNames() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. It holds 26 names, the random hit first and then the 25 rows of kEffects. The
    // views point at string literals, so they do not dangle.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all{kRandomHit};
        for (const auto& effect : kEffects) all.push_back(effect.first);
        return all;
    }();
    return names;
}
