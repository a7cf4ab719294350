#pragma once
// The full shipped hub the hub benches run: the game scene with the 25 tiles of the first two
// rings open, 100 guests in and around the club and 30 animals in the open tiles, and a finger
// circling the joystick so the character walks round its tile. The random source is seeded
// so every run does the same work.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/AnimalAI.h"
#include "game/characters/DatingAI.h"
#include "game/characters/GuestManager.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "tests/game/characters/ClubTestSupport.h"

namespace isle_bench {

class HubScene {
public:
    static constexpr double kFrame = 1.0 / 30.0;
    static constexpr int kGuests = 100;
    static constexpr int kAnimals = 30;
    static constexpr int kOpenRings = 2;  // 1 + 8 + 16 = 25 tiles

    int tiles = 0, guests = 0, animals = 0;

    explicit HubScene(const char* name)
        : _folder((std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))).string()) {}
    ~HubScene() {
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    /// Loads the game scene, opens the tiles and brings the animals and guests; false when the
    /// scene or its save store can't be opened.
    bool Build(engine::testing::TestRuntime& runtime) {
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        std::filesystem::create_directories(_folder);
        if (!engine::Prefs::Open(_folder + "/prefs.db")) return false;
        engine::Random::InitState(11);
        if (engine::SceneManager::LoadScene("Game") == nullptr) return false;
        runtime.StepFrames(5, kFrame);

        std::vector<LevelChunk*> open;
        for (const engine::Ref<LevelChunk>& ref : LevelController::_levelChunks) {
            LevelChunk* tile = ref.get();
            if (tile == nullptr) continue;
            const engine::Vector3 at = tile->transform().position();
            const int ring = static_cast<int>(std::lround(std::max(std::fabs(at.x), std::fabs(at.z)) / 15.0f));
            if (ring > kOpenRings) continue;
            if (!tile->_isUnlocked) tile->Unlock();
            open.push_back(tile);
        }
        runtime.StepSeconds(3.0, kFrame);  // the tiles' reveal has played out
        for (LevelChunk* tile : open) tiles += tile->_isUnlocked ? 1 : 0;

        static const char* const kAnimalKinds[] = {"Templates/Animals/Rhino", "Templates/Animals/Snake", "Templates/Animals/Wolf"};
        animals = static_cast<int>(engine::FindObjectsOfType<AnimalAI>().size());
        for (int i = 0; animals < kAnimals && open.size() > 1; ++i) {
            LevelChunk* tile = open[1 + static_cast<std::size_t>(i) % (open.size() - 1)];
            auto animalTemplate = engine::Resources::LoadTemplate(kAnimalKinds[i % 3]);
            if (!animalTemplate || !tile->_unlocked) break;
            engine::SceneObject* body = engine::Instantiate(*animalTemplate, &tile->_unlocked->transform());
            body->transform().position(tile->transform().position() + engine::Vector3(-3.0f + (i % 3) * 3.0f, -1.6f, 3.0f));
            if (auto* animal = body->GetComponent<AnimalAI>()) {
                animal->OnEnterChunk(tile);
                animal->StartBrain();
                ++animals;
            }
        }

        guests = static_cast<int>(engine::FindObjectsOfType<DatingAI>().size());
        GuestManager::GUESTS_ADDED = true;  // the bench brings the rest of the hundred
        for (int i = 0; guests < kGuests; ++i, ++guests) {
            DatingAI* guest = club_test::MakeGuest(i % 2 == 0);
            guest->SetPosition({-5.0f + 0.5f * (i % 20), 0.1f, -6.0f + 2.0f * static_cast<float>(i / 20)});
            guest->StartDating();
        }
        runtime.StepSeconds(10.0, kFrame);  // guests find seats, animals set off
        return true;
    }

    /// One hub frame with the finger on the joystick: it goes down every 60 frames, circles
    /// the screen's centre and lifts on the 60th.
    void StepFrame(engine::testing::TestRuntime& runtime) {
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        const float a = static_cast<float>(_frame) * 0.05f;
        if (_frame % 60 == 0) engine::InputInjector::TouchBegin(0, {w * 0.5f, h * 0.5f});
        engine::InputInjector::TouchMove(0, {w * 0.5f + 120.0f * std::cos(a), h * 0.5f + 120.0f * std::sin(a)});
        if (_frame % 60 == 59) engine::InputInjector::TouchEnd(0);
        runtime.StepFrames(1, kFrame);
        ++_frame;
    }

    [[nodiscard]] int frames() const { return _frame; }

private:
    std::string _folder;
    int _frame = 0;
};

}  // namespace isle_bench
