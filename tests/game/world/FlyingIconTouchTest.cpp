// Reward icons fly across the HUD on the shipped game scene; they are pictures only, so a
// finger that comes down on one still reaches the joystick underneath.

#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "game/characters/Player.h"
#include "game/world/CoinExplosion.h"
#include "tests/support/GameTest.h"

namespace {

class FlyingIconTouchTest : public isletest::GameTest {};

TEST_F(FlyingIconTouchTest, ADragThatStartsOnAFlyingCoinStillWalksTheCharacter) {
    LoadScene("Game");
    Seconds(1.0);
    engine::Template* burstTemplate = engine::Resources::LoadTemplate("Rewards/CoinExplosion");
    ASSERT_NE(burstTemplate, nullptr);
    const engine::Vector3 ahead = Player::GetTransform()->position() + engine::Vector3(0.0f, 0.0f, 3.0f);
    engine::SceneObject* burst = engine::Instantiate(*burstTemplate, ahead, engine::Quaternion::identity());
    ASSERT_NE(burst, nullptr);
    // A big burst without a delay: its coins turn into icons at once and stream to the counter.
    burst->GetComponent<CoinExplosion>()->Burst(400.0, 10);

    engine::SceneObject* icon = nullptr;
    for (int frame = 0; frame < 120 && icon == nullptr; ++frame) {
        Frames(1);
        icon = engine::SceneObject::Find("ItemCollectEffect");
    }
    ASSERT_NE(icon, nullptr) << "no coin icon took off";
    // An overlay canvas: the icon's world position is its screen point.
    const engine::Vector3 at = icon->transform().position();
    const engine::Vector2 point{at.x, at.y};
    engine::PointerEventData probe;
    probe.position = point;
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::RaycastAll(probe, hits);
    ASSERT_FALSE(hits.empty());

    engine::InputInjector::TouchBegin(1, point);
    Frames(1);
    for (int step = 1; step <= 4; ++step) {
        engine::InputInjector::TouchMove(1, point + engine::Vector2(10.0f * step, 0.0f));
        Frames(1);
    }
    EXPECT_GT(Player::GetDesiredMoveDirection().x, 0.5f)
        << "the touch went to " << (hits.front().gameObject ? hits.front().gameObject->name() : std::string("nothing"));
    engine::InputInjector::TouchEnd(1);
    Frames(1);
}

}  // namespace
