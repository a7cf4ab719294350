// Reward icons fly across the HUD on the shipped game scene; they are pictures only, so a
// finger that comes down on one still reaches the joystick or the button underneath.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Player.h"
#include "game/world/CoinExplosion.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "tests/support/GameTest.h"

namespace {

class FlyingIconTouchTest : public isletest::GameTest {
protected:
    // A burst of many coins without a delay at a world point: its coins turn into icons at once.
    // A small scale keeps the ring of coins, and so where the icons start, close to the point.
    static void BurstAt(const engine::Vector3& point, float scale = 1.0f) {
        engine::Template* burstTemplate = engine::Resources::LoadTemplate("Rewards/CoinExplosion");
        ASSERT_NE(burstTemplate, nullptr);
        engine::SceneObject* burst = engine::Instantiate(*burstTemplate, point, engine::Quaternion::identity());
        ASSERT_NE(burst, nullptr);
        burst->GetComponent<CoinExplosion>()->Burst(400.0, 10, scale);
    }

    // The first icon to take off; on the overlay canvas its position is its screen point.
    engine::SceneObject* FirstIcon() {
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            if (engine::SceneObject* icon = engine::SceneObject::Find("ItemCollectEffect")) return icon;
        }
        return nullptr;
    }

    static std::string TopmostUnder(const engine::Vector2& point) {
        engine::PointerEventData probe;
        probe.position = point;
        std::vector<engine::RaycastResult> hits;
        engine::EventSystem::RaycastAll(probe, hits);
        return hits.empty() || !hits.front().gameObject ? std::string("nothing") : hits.front().gameObject->name();
    }
};

TEST_F(FlyingIconTouchTest, ADragThatStartsOnAFlyingCoinStillWalksTheCharacter) {
    LoadScene("Game");
    Seconds(1.0);
    BurstAt(Player::GetTransform()->position() + engine::Vector3(0.0f, 0.0f, 3.0f));
    engine::SceneObject* icon = FirstIcon();
    ASSERT_NE(icon, nullptr) << "no coin icon took off";
    const engine::Vector2 point{icon->transform().position().x, icon->transform().position().y};
    const std::string under = TopmostUnder(point);

    engine::InputInjector::TouchBegin(1, point);
    Frames(1);
    for (int step = 1; step <= 4; ++step) {
        engine::InputInjector::TouchMove(1, point + engine::Vector2(10.0f * step, 0.0f));
        Frames(1);
    }
    EXPECT_GT(Player::GetDesiredMoveDirection().x, 0.5f)
        << "the touch went to " << under;
    engine::InputInjector::TouchEnd(1);
    Frames(1);
}

// The quest giver's hand-in: coins of a burst fly over the shown sell panel, and a tap on the
// sell button under one of them still presses the button.
TEST_F(FlyingIconTouchTest, ATapOnTheSellButtonUnderAFlyingCoinPressesIt) {
    LoadScene("Game");
    Seconds(1.0);
    ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance();
    ASSERT_NE(groups, nullptr);
    ASSERT_TRUE(groups->ShowElement("SellPanel").first);
    engine::Button* sell = groups->GetButton("SellButton").second;
    ASSERT_NE(sell, nullptr);
    int presses = 0;
    sell->onClick().AddListener([&presses] { ++presses; });
    Seconds(0.3);  // the panel's fade

    // The burst lies where the camera sees the middle of the button, so its icons start on it.
    const auto corners = sell->sceneObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    const engine::Vector2 middle{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay({middle.x, middle.y, 0.0f});
    ASSERT_LT(ray.direction().y, 0.0f);
    BurstAt(ray.GetPoint(-ray.origin().y / ray.direction().y), 0.05f);
    engine::SceneObject* icon = FirstIcon();
    ASSERT_NE(icon, nullptr) << "no coin icon took off";
    const engine::Vector2 point{icon->transform().position().x, icon->transform().position().y};
    ASSERT_TRUE(point.x > corners[0].x && point.x < corners[2].x && point.y > corners[0].y && point.y < corners[2].y)
        << "the icon starts at " << point.x << ", " << point.y << ", off the button";
    const std::string under = TopmostUnder(point);

    engine::InputInjector::TouchBegin(0, point);
    Frames(1);
    engine::InputInjector::TouchEnd(0);
    Frames(1);
    EXPECT_EQ(presses, 1) << "the tap went to " << under;
}

}  // namespace
