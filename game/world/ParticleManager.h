#pragma once
// The registry of the game's effect templates (bursts, floating faces and hearts, dust,
// confetti). Placed once in the game scene; every user takes a template through its static
// getter and makes its own instance where the effect plays. Nothing is created or pooled here.

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class ParticleManager : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ParticleManager] ";

    /// The registered registry: the first one that started, cleared when it is destroyed.
    [[nodiscard]] static ParticleManager* _instance() { return s_instance.get(); }

    // Each getter answers the registered registry's template, or null without a registry.
    /// A uniformly random template of `_hits`; null when the list is empty.
    [[nodiscard]] static engine::Template* Get_RandomHitFX();
    [[nodiscard]] static engine::Template* Get_FinalBlowHitFX();
    [[nodiscard]] static engine::Template* GetPaintImpactFX();
    [[nodiscard]] static engine::Template* Get_HeliFloorFX();
    [[nodiscard]] static engine::Template* Get_CelebrateConfettiFX();
    [[nodiscard]] static engine::Template* Get_ColorChangeFX();
    [[nodiscard]] static engine::Template* Get_PushedBackDustFX();
    [[nodiscard]] static engine::Template* Get_DustChunkRevealFX();
    [[nodiscard]] static engine::Template* Get_DustTrailFX();
    [[nodiscard]] static engine::Template* Get_CollectItemFX();
    [[nodiscard]] static engine::Template* Get_GrassPullFX();
    [[nodiscard]] static engine::Template* Get_GoldPullFX();
    [[nodiscard]] static engine::Template* Get_FootstepDustFX();
    [[nodiscard]] static engine::Template* Get_FloatingHeartsFX();
    [[nodiscard]] static engine::Template* Get_FloatingSmileHeartsFX();
    [[nodiscard]] static engine::Template* Get_FloatingSadFacesFX();
    [[nodiscard]] static engine::Template* Get_FloatingDevilFacesFX();
    [[nodiscard]] static engine::Template* Get_MatchCoupleFX();
    [[nodiscard]] static engine::Template* Get_MatchCloudFX();
    [[nodiscard]] static engine::Template* Get_LoveGlintFX();
    [[nodiscard]] static engine::Template* Get_SingleLoveHeartFX();
    [[nodiscard]] static engine::Template* Get_incorrectMatchImpactFX();
    [[nodiscard]] static engine::Template* Get_ThrownImpactFX();
    [[nodiscard]] static engine::Template* Get_MultiFacesFX();
    [[nodiscard]] static engine::Template* Get_ProjectileVOMFX();
    [[nodiscard]] static engine::Template* Get_DemonZappFX();

    /// The template of the effect named by its getter without the "Get"/"Get_" prefix
    /// ("FloatingHeartsFX", "RandomHitFX"), for data and debug tools. An unknown name logs
    /// an error and answers null.
    [[nodiscard]] static engine::Template* GetByName(std::string_view effectName);
    /// Every effect name GetByName knows, in the getters' order.
    [[nodiscard]] static const std::vector<std::string_view>& EffectNames();

    // --- Scene data: the templates ---
    std::vector<engine::Ref<engine::Template>> _hits;
    engine::Ref<engine::Template> _finalBlowHitFX;
    engine::Ref<engine::Template> _paintImpactFX;
    engine::Ref<engine::Template> _heliFloorFX;
    engine::Ref<engine::Template> _celebrateConfettiFX;
    engine::Ref<engine::Template> _colorChangeFX;
    engine::Ref<engine::Template> _dustImpactFX;
    engine::Ref<engine::Template> _dustChunkRevealFX;
    engine::Ref<engine::Template> _bloodFX;
    engine::Ref<engine::Template> _collectItemFX;
    engine::Ref<engine::Template> _grassPullFX;
    engine::Ref<engine::Template> _goldPullFX;
    engine::Ref<engine::Template> _footStepDustFX;
    engine::Ref<engine::Template> _heartsFX;
    engine::Ref<engine::Template> _SmileHeartsFX;
    engine::Ref<engine::Template> _SadFacesFX;
    engine::Ref<engine::Template> _DevilFacesFX;
    engine::Ref<engine::Template> _matchFX;
    engine::Ref<engine::Template> _matchCloudFX;
    engine::Ref<engine::Template> _loveGlintFX;
    engine::Ref<engine::Template> _singleLoveHeartFX;
    engine::Ref<engine::Template> _incorrectMatchImpactFX;
    engine::Ref<engine::Template> _thrownImpactFX;
    engine::Ref<engine::Template> _multiFacesFX;
    engine::Ref<engine::Template> _projectileVOMFX;
    engine::Ref<engine::Template> _zapFX;

    /// Forgets the registered registry (the statics reset between runs).
    static void ResetForRun() { s_instance.reset(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Ref<ParticleManager> s_instance;
};
