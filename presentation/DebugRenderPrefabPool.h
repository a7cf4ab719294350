#pragma once
// An on-demand template pool that takes back every instance at the end of every frame, so an
// instance handed out shows for exactly the frame it was asked for (floating debug text). The
// engine's end-of-frame wait is a plain value, so there is no wait object to keep between frames.

#include "engine/core/Routine.h"
#include "presentation/OnDemandPrefabPool.h"

namespace TavikEngine {

template <typename PoolType, typename PrefabType>
class DebugRenderPrefabPool : public OnDemandPrefabPool<PoolType, PrefabType> {
protected:
    /// Starts the end-of-frame return; enabling the pool again starts it again.
    void OnEnable() override { this->StartCoroutine(ReturnAllAtEndOfFrame()); }

private:
    engine::Routine ReturnAllAtEndOfFrame() {
        while (this->isActiveAndEnabled()) {
            co_await engine::WaitForEndOfFrame();
            this->DestroyAllInstances();
        }
    }
};

}  // namespace TavikEngine
