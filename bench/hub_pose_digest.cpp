// Not a timing: a digest of every world pose and animator state over 300 frames of the shipped
// hub (the scene bench/hub_frame runs). Optimisations of poses, animation, physics or
// navigation must leave it unchanged to the bit; compare the printed lines of two builds.
//
// Every 10 frames it folds in, for each transform (active or not), the world matrix, rotation
// and position, and for each animator every layer's state, normalised time and whether it is
// blending; every 100 frames it prints the digest so far.

#include <cstdint>
#include <cstdio>

#include <benchmark/benchmark.h>

#include "bench/HubScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestRuntime.h"

namespace {

// FNV-1a over raw bytes: a sign of zero or one rounding apart is a different digest.
class Digest {
public:
    template <typename T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            _hash ^= bytes[i];
            _hash *= 1099511628211ull;
        }
    }
    [[nodiscard]] unsigned long long value() const { return _hash; }

private:
    std::uint64_t _hash = 1469598103934665603ull;
};

void BM_HubPoseDigest(benchmark::State& state) {
    engine::testing::TestRuntime runtime;
    isle_bench::HubScene hub("isleclub-hub-pose-digest");
    if (!hub.Build(runtime)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    for (auto _ : state) {
        Digest digest;
        for (int frame = 1; frame <= 300; ++frame) {
            hub.StepFrame(runtime);
            if (frame % 10 != 0) continue;
            for (const engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true)) {
                digest.Add(t->localToWorldMatrix());
                digest.Add(t->rotation());
                digest.Add(t->position());
            }
            for (const engine::Animator* animator : engine::FindObjectsOfType<engine::Animator>(true)) {
                for (int layer = 0; layer < animator->layerCount(); ++layer) {
                    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layer);
                    digest.Add(info.fullPathHash);
                    digest.Add(info.normalizedTime);
                    digest.Add(animator->IsInTransition(layer));
                }
            }
            if (frame % 100 == 0) std::printf("hub pose digest after %d frames: %016llx\n", frame, digest.value());
        }
    }
}

BENCHMARK(BM_HubPoseDigest)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
