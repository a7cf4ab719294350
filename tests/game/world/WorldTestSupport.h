#pragma once
// Shared set-up of the world tests: the game test resources, a tuning asset in the scene's
// data-asset list, and an economy loaded from them.

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "framework/TavikScriptableObjectReference.h"
#include "game/world/CurrencyController.h"
#include "game/world/GameData.h"

namespace worldtest {

/// Exposes the start-up job so tests can run it without the start-up queue.
class LoadableCurrency : public CurrencyController {
public:
    using CurrencyController::startInitialising;
};

/// A runtime reading the game test resources (tests/data/game/resources).
class WorldTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { engine::Application::dataPath(ISLE_TEST_DATA_DIR "/game"); }
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    /// Puts a GameData with these values into a new data-asset list.
    GameData* AddGameData(double startMoney, double startGems, float buyInterval = 1.0f / 30.0f) {
        auto* data = engine::DataAsset::CreateInstance<GameData>();
        data->_startMoney = startMoney;
        data->_startGems = startGems;
        data->_chunkBuyInterval = buyInterval;
        auto* holder = engine::SceneObject::Create("ScriptableObjects");
        holder->AddComponent<TavikScriptableObjectReference>()->_scriptableObjects.emplace_back(data);
        return data;
    }

    /// Runs the economy's start-up job once.
    void LoadEconomy() {
        auto* object = engine::SceneObject::Create("Economy");
        object->AddComponent<LoadableCurrency>()->startInitialising();
    }
};

}  // namespace worldtest
