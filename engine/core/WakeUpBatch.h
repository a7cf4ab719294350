#pragma once
// A scope that holds back Awake and OnEnable of everything built or attached inside it, so
// a batch of objects exists and its references resolve before any of them wakes. Scene
// loading and instantiation use one; so does code that must adjust new objects (switch
// them off, rename them) before they wake. Scopes nest; the outermost one wakes the batch.

namespace engine {

class WakeUpBatch {
public:
    WakeUpBatch();
    ~WakeUpBatch();
    WakeUpBatch(const WakeUpBatch&) = delete;
    WakeUpBatch& operator=(const WakeUpBatch&) = delete;
};

}  // namespace engine
