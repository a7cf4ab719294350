#pragma once
// Shared by the pool, instance-manager and spawner tests: a component that journals its pool
// callbacks, and a runtime whose packaged resources are the presentation test data.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/PrefabPool.h"

namespace pooltest {

/// Journals "label:event" for each pool callback and its Awake.
class PoolProbe : public engine::Behaviour, public TavikEngine::PrefabPool::IPoolCallbacks {
public:
    static inline std::vector<std::string>* journal = nullptr;
    std::string _label;
    int _value = 0;
    engine::Ref<engine::SceneObject> _buddy;
    TavikEngine::PrefabPool* pool = nullptr;

    void Awake() override { Note("awake"); }
    void OnInstantiated(TavikEngine::PrefabPool& owner) override {
        pool = &owner;
        Note("instantiated");
    }
    void OnAllocatedFromPool() override { Note("allocated"); }
    void OnReturnToPool() override { Note("returned"); }

private:
    void Note(const std::string& what) {
        if (journal != nullptr) journal->push_back(_label + ":" + what);
    }
};

class PoolTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Application::dataPath(ISLE_TEST_DATA_DIR "/presentation");
        PoolProbe::journal = &journal;
    }
    void TearDown() override {
        PoolProbe::journal = nullptr;
        engine::Application::dataPath(ISLE_ASSETS_DIR);
    }

    /// A pool on a new object "Pool" with `count` clones of each template, not yet initialised
    /// unless `initType` says so.
    TavikEngine::PrefabPool* MakePool(std::vector<std::pair<std::string, int>> templates,
                                      TavikEngine::PrefabPool::EInstantiateFailedPolicy policy =
                                          TavikEngine::PrefabPool::EInstantiateFailedPolicy::FAIL,
                                      bool initialise = true) {
        auto* object = engine::SceneObject::Create("Pool");
        object->SetActive(false);  // settings first, then the creation hook
        auto* pool = object->AddComponent<TavikEngine::PrefabPool>();
        for (const auto& [path, count] : templates) pool->_prefabs.push_back({engine::Resources::LoadTemplate(path), count});
        pool->_onInstantiateFailed = policy;
        object->SetActive(true);
        if (initialise) pool->Initialize();
        journal.clear();
        return pool;
    }

    static bool Logged(engine::LogType type, const std::string& text) { return engine::Log::HasCaptured(type, text); }

    std::vector<std::string> journal;
};

}  // namespace pooltest
