/*
 * Holds raw pointers to the live groups, cameras and brains, and updates them once per frame.
 * Objects add and remove themselves, and the first to join hooks Update into the runtime's Cameras
 * phase. Groups move before the cameras that may follow them, and brains run last so they see
 * camera states from this frame. A removal during the pass only empties its slot, and the holes
 * are closed after all three loops.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Lists {
    std::vector<VirtualCamera*> cameras;
    std::vector<TargetGroup*> groups;
    std::vector<CameraBrain*> brains;
    std::uint64_t stamp = 0;
    int passes = 0;  // > 0 while updating: removals leave holes, compacted afterwards
    bool hooked = false;
};

Lists& L() {
    static Lists lists;
    return lists;
}
// Replacing the whole struct also clears hooked and the stamp, so the next object to join adds the
// frame hook again.
const bool s_registered = Statics::Register([] { L() = Lists{}; });

template <typename T>
void Join(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) != list.end()) return;
    list.push_back(&item);
    if (!L().hooked) {
        L().hooked = true;
        Runtime::AddHook(FramePhase::Cameras, HookOrder::VirtualCameras, [] { CameraSystem::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    }
}

template <typename T>
void Leave(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    // Erasing here would shift later entries under the running loop and make it skip one.
    if (L().passes > 0) {
        *it = nullptr;
    } else {
        list.erase(it);
    }
}

template <typename T>
void Compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
}
}  // namespace

std::uint64_t CameraSystem::Add(VirtualCamera& camera) {
    Join(L().cameras, camera);
    // The stamp rises even if the camera was already listed, so a repeated Add still makes it the
    // newest.
    return ++L().stamp;
}
void CameraSystem::Remove(VirtualCamera& camera) { Leave(L().cameras, camera); }
void CameraSystem::Add(TargetGroup& group) { Join(L().groups, group); }
void CameraSystem::Remove(TargetGroup& group) { Leave(L().groups, group); }
void CameraSystem::Add(CameraBrain& brain) { Join(L().brains, brain); }
void CameraSystem::Remove(CameraBrain& brain) { Leave(L().brains, brain); }

const std::vector<VirtualCamera*>& CameraSystem::cameras() { return L().cameras; }

void CameraSystem::Update(float deltaTime, float unscaledDeltaTime) {
    Lists& l = L();
    ++l.passes;
    // Looping by index with a fresh size() tolerates a push_back that reallocates the list during
    // an update.
    for (std::size_t i = 0; i < l.groups.size(); ++i) {
        if (l.groups[i] != nullptr) l.groups[i]->UpdateTransform();
    }
    for (std::size_t i = 0; i < l.cameras.size(); ++i) {
        if (l.cameras[i] != nullptr) l.cameras[i]->UpdateCameraState(deltaTime);
    }
    for (std::size_t i = 0; i < l.brains.size(); ++i) {
        if (CameraBrain* brain = l.brains[i]) brain->ManualUpdate(brain->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    --l.passes;
    Compact(l.cameras);
    Compact(l.groups);
    Compact(l.brains);
}

}  // namespace engine
