// The stage on the shipped game scene, end to end: guests arrive and sit, the character walks up
// to two of them under injected touches and throws them onto the stage, the pair falls in love
// and the coin burst it pays reaches the money counter.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/TextLabel.h"
#include "game/characters/DatingAI.h"
#include "game/characters/GuestManager.h"
#include "game/characters/MatchArea.h"
#include "game/characters/Player.h"
#include "game/characters/Seat.h"
#include "game/world/CoinExplosion.h"
#include "game/world/CurrencyController.h"
#include "game/world/ScreenLayerCurrency.h"
#include "game/world/Tutorial.h"
#include "tests/support/GameTest.h"

using engine::Vector3;

namespace {

class MatchAreaGameTest : public isletest::GameTest {
protected:
    // A seated guest on a couple point, not yet chosen.
    static DatingAI* PickSeatedGuest(const std::vector<DatingAI*>& taken) {
        GuestManager* manager = GuestManager::_instance.get();
        if (manager == nullptr) return nullptr;
        for (const auto& guest : manager->_guests) {
            if (!guest || !guest->sceneObject().activeSelf() || !guest->_seated || !guest->GetSeat()) continue;
            if (guest->GetMatchAreaPoint() != nullptr) continue;
            if (std::find(taken.begin(), taken.end(), guest.get()) != taken.end()) continue;
            return guest.get();
        }
        return nullptr;
    }

    // Puts the character 2.5 units south of the guest's seat and walks it north under a held
    // touch until it has grabbed the guest; false when it never does.
    bool WalkUpAndGrab(DatingAI& guest) {
        Player* player = Player::_instance.get();
        const Vector3 seat = guest.GetSeat()->transform().position();
        player->Warp({seat.x, player->transform().position().y, seat.z - 2.5f});
        player->transform().rotation(engine::Quaternion::identity());
        Frames(2);
        // A short drag walks slowly, so the dial fills before the character reaches the seat.
        const engine::Vector2 start{360.0f, 300.0f};
        engine::InputInjector::TouchBegin(1, start);
        Frames(1);
        // Past the drag threshold first, then back to a short pull.
        engine::InputInjector::TouchMove(1, {start.x, start.y + 12.0f});
        Frames(1);
        engine::InputInjector::TouchMove(1, {start.x, start.y + 1.5f});
        bool grabbed = false;
        for (int i = 0; i < 300 && !grabbed; ++i) {
            Frames(1);
            grabbed = player->_grabbedNPC.get() == &guest;
        }
        if (!grabbed) {
            ADD_FAILURE() << "dial " << guest._grabAttemptFrac << " grabbable " << guest._canBeGrabbed << " player "
                          << player->transform().position().ToString() << " seat " << seat.ToString() << " move "
                          << player->_moveDirection.ToString() << " guest " << guest.transform().position().ToString()
                          << " seated " << guest._seated << " tag " << guest.GetSeat()->sceneObject().tag();
        }
        engine::InputInjector::TouchEnd(1);
        Frames(1);
        return grabbed;
    }
};

TEST_F(MatchAreaGameTest, TwoGuestsThrownOntoTheStageFallInLoveAndTheirCoinsReachTheMoneyCounter) {
    engine::Log::StartCapture();
    LoadScene("Game");
    Tutorial::COMPLETE = true;
    Seconds(45.0);
    MatchArea* stage = engine::FindObjectOfType<MatchArea>();
    ASSERT_NE(stage, nullptr) << "the start tile has its stage";
    ScreenLayerCurrency* hud = ScreenLayerCurrency::_pInstance();
    ASSERT_NE(hud, nullptr);
    const double moneyBefore = CurrencyController::_pMoney();

    std::vector<DatingAI*> thrown;
    for (int k = 0; k < 2; ++k) {
        DatingAI* guest = PickSeatedGuest(thrown);
        ASSERT_NE(guest, nullptr) << "a seated guest " << k;
        ASSERT_TRUE(WalkUpAndGrab(*guest)) << "grabbed guest " << k;
        thrown.push_back(guest);
        // Release, swing, flight, get-up, the walk to the stage seat, and the cooldown.
        Seconds(4.5);
        EXPECT_EQ(guest->GetMatchAreaPoint(), stage);
    }
    for (int i = 0; i < 600 && !MatchArea::MATCHING_IN_PROGRESS; ++i) Frames(1);
    ASSERT_TRUE(MatchArea::MATCHING_IN_PROGRESS) << "the pair sat down and talks";
    ASSERT_TRUE(stage->_pIsAMatch()) << "the first pair after a stage start is a love match";

    // The talk, then the burst 3 s later; its coins wait for the character to collect them.
    Seconds(3.82 + 3.2);
    auto* burst = engine::FindObjectOfType<CoinExplosion>();
    ASSERT_NE(burst, nullptr);
    Player* player = Player::_instance.get();
    // The burst's coins; the world's own pickups share their tag.
    std::vector<engine::Ref<engine::SceneObject>> coins;
    for (engine::SceneObject* pickup : engine::SceneObject::FindGameObjectsWithTag("PickupItem")) {
        if (pickup->name().rfind("Coin", 0) == 0) coins.emplace_back(pickup);
    }
    ASSERT_EQ(coins.size(), 8u);
    for (const engine::Ref<engine::SceneObject>& coin : coins) {
        // A coin collected on the way to another is gone already.
        if (!coin || Player::GetCollectItemObj() == coin.get()) continue;
        // Facing into the club, away from the locked tiles' pads.
        player->Warp(coin->transform().position());
        player->transform().rotation(engine::Quaternion::identity());
        for (int f = 0; f < 120 && coin && Player::GetCollectItemObj() != coin.get(); ++f) Frames(1);
        Seconds(0.5);
    }
    Seconds(4.0);
    EXPECT_EQ(CurrencyController::_pMoney() - moneyBefore, 16.0) << "15 in coins of 2 pays 16";
    ASSERT_TRUE(hud->_moneyText);
    EXPECT_NE(hud->_moneyText->text().find(std::to_string(static_cast<int>(CurrencyController::_pMoney()))),
              std::string::npos)
        << hud->_moneyText->text();
    for (const engine::LogEntry& entry : engine::Log::Captured()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

}  // namespace
