/*
 * Drives speech bubbles through timed frames to pin down their pop and fade, the claim that
 * decides which asker may show, the sell caption, the item list and the turn towards the camera.
 * The fixture puts a Player in the scene, and AddBubble wires up a bubble with its canvas group
 * and caption before waking it. The claim sits in static members of SpeechBubble, so a request or
 * a Hide on one bubble changes what the next request on another one does.
 */
#include "game/characters/SpeechBubble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/characters/Player.h"

using engine::Vector3;

namespace {

class SpeechBubbleTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the runtime is already up although it is
    // declared at the end of the class.
    SpeechBubbleTest() {
        engine::SceneObject* player = engine::SceneObject::Create("Player");
        player->AddComponent<Player>();
    }

    SpeechBubble* AddBubble(const char* name, const Vector3& at) {
        // Built asleep so the links are in place when it wakes, as scene data has them.
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->SetActive(false);
        object->AddComponent<engine::RectTransform>();
        object->transform().position(at);
        auto* group = object->AddComponent<engine::CanvasGroup>();
        auto* bubble = object->AddComponent<SpeechBubble>();
        bubble->_canvasGroup = group;
        engine::SceneObject* caption = engine::SceneObject::Create("Sell");
        caption->transform().SetParent(&object->transform(), false);
        bubble->_sellText = caption->AddComponent<engine::TextLabel>();
        // The caption starts switched off, so a test that finds it active knows that a request
        // turned it on.
        caption->SetActive(false);
        object->SetActive(true);
        return bubble;
    }

    static float Alpha(const SpeechBubble& bubble) { return bubble._canvasGroup->alpha(); }
    static float Scale(const SpeechBubble& bubble) { return bubble.transform().localScale().x; }

    engine::testing::TestRuntime runtime;
};

TEST_F(SpeechBubbleTest, PopsInInAQuarterSecondFadesInInHalfAndHideAllFadesItOutKeepingItsStatus) {
    SpeechBubble* bubble = AddBubble("Bubble", {0, 2, 0});
    runtime.StepFrames(1);
    EXPECT_FLOAT_EQ(Alpha(*bubble), 0.0f);
    EXPECT_FLOAT_EQ(Scale(*bubble), 0.0f);
    bubble->Show();
    // At 0.125 s the pop is halfway through its 0.25 s (0.5) and the fade a quarter through its
    // 0.5 s (0.25). One frame of 0.01 s moves the scale by 0.04 and the alpha by 0.02, so the
    // tolerances allow for an error of about one frame.
    runtime.StepSeconds(0.125, 1.0 / 100.0);
    EXPECT_NEAR(Scale(*bubble), 0.5f, 0.05f);
    EXPECT_NEAR(Alpha(*bubble), 0.25f, 0.03f);
    // This brings the total to 0.525 s, just past the longer of the two animations, so both must
    // rest at exactly 1.
    runtime.StepSeconds(0.4, 1.0 / 100.0);
    EXPECT_FLOAT_EQ(Scale(*bubble), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(*bubble), 1.0f);

    SpeechBubble::HideAll(true);
    runtime.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Alpha(*bubble), 0.0f);
    EXPECT_FLOAT_EQ(Scale(*bubble), 0.0f);
    // The status still says Showing while the bubble is invisible, and HideAll(false) brings it
    // back below without a second Show.
    EXPECT_EQ(bubble->GetStatus(), SpeechBubble::DisplayStatus::Showing);
    SpeechBubble::HideAll(false);
    runtime.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Alpha(*bubble), 1.0f);
}

TEST_F(SpeechBubbleTest, TheNearerAskerClaimsTheRequestAndAfterItHidesAnyAskerMayClaim) {
    SpeechBubble* near = AddBubble("Near", {0, 0, 5});
    SpeechBubble* far = AddBubble("Far", {0, 0, 2000});
    runtime.StepFrames(1);
    // Nobody holds the claim yet: even 2000 units away shows.
    far->ShowRequest({}, {});
    EXPECT_EQ(far->GetStatus(), SpeechBubble::DisplayStatus::Showing);
    EXPECT_EQ(SpeechBubble::_closestBubble.get(), far);
    // The nearer bubble takes the claim over at once, but the test looks for the farther one to be
    // hidden only after that one has asked again.
    near->ShowRequest({}, {});
    EXPECT_EQ(SpeechBubble::_closestBubble.get(), near);
    far->ShowRequest({}, {});
    EXPECT_EQ(far->GetStatus(), SpeechBubble::DisplayStatus::Hidden) << "the farther asker gives way";
    EXPECT_EQ(near->GetStatus(), SpeechBubble::DisplayStatus::Showing);

    near->Hide();
    EXPECT_FALSE(SpeechBubble::_closestBubble);
    // An open claim is stored as a distance of one million. That lies far above the 2000 of the
    // far bubble, so its next request counts as nearer and wins.
    EXPECT_FLOAT_EQ(SpeechBubble::_closestBubbleDist, 1000000.0f);
    far->ShowRequest({}, {});
    EXPECT_EQ(far->GetStatus(), SpeechBubble::DisplayStatus::Showing);
    EXPECT_EQ(SpeechBubble::_closestBubble.get(), far);
}

TEST_F(SpeechBubbleTest, TheSellCaptionShowsExactlyForSellRequests) {
    SpeechBubble* bubble = AddBubble("Bubble", {0, 0, 3});
    runtime.StepFrames(1);
    // The first field marks a request as a sale; it is what the caption has to follow.
    const SpeechBubble::Request sell{true, 1.5};
    const SpeechBubble::Request fetch{false, 1.0};
    bubble->ShowRequest(sell, {});
    EXPECT_TRUE(bubble->_sellText->sceneObject().activeSelf());
    bubble->ShowRequest(fetch, {});
    EXPECT_FALSE(bubble->_sellText->sceneObject().activeSelf()) << "a later request of another kind drops it";
    // Here the optional arguments are passed too, and the caption must still come back after the
    // fetch request dropped it.
    bubble->ShowRequest(sell, {}, 0.0, 0.0, true);
    EXPECT_TRUE(bubble->_sellText->sceneObject().activeSelf());
}

TEST_F(SpeechBubbleTest, ARequestShownTwiceInOneFrameListsItsItemsOnce) {
    SpeechBubble* bubble = AddBubble("Bubble", {0, 0, 3});
    engine::SceneObject* row = engine::SceneObject::Create("Row");
    bubble->_layoutPanel = row->AddComponent<engine::RectTransform>();
    engine::SceneObject* entry = engine::SceneObject::Create("Entry");
    bubble->_itemUiPrefab = entry->AddComponent<engine::RectTransform>();
    entry->SetActive(false);
    runtime.StepFrames(1);
    const std::vector<Inventory::ItemStack> items(2);
    bubble->ShowRequest({false, 1.0}, items);
    bubble->ShowRequest({false, 1.0}, items);  // two contact steps in one frame
    int shown = 0;
    // Only active children are counted, so switched-off entries left under the panel do not
    // matter. Two stacks shown twice must give 2 active entries, not 4.
    for (int i = 0; i < row->transform().childCount(); ++i) shown += row->transform().GetChild(i)->sceneObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

TEST_F(SpeechBubbleTest, KeepsFacingTheCameraAsTheCharacterAndTheCameraTurn) {
    engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
    eye->tag("MainCamera");
    eye->AddComponent<engine::Camera>();
    eye->transform().SetPositionAndRotation({0, 5, -10}, engine::Quaternion::Euler(20, 0, 0));
    engine::SceneObject* character = engine::SceneObject::Create("Character");
    SpeechBubble* bubble = AddBubble("Bubble", {0, 2, 0});
    // As a child of the character the bubble would be carried along by each of its turns, so it
    // has to correct its own rotation to keep facing the camera.
    bubble->transform().SetParent(&character->transform(), true);
    // The lambda captures by reference, so once eye is reassigned to the second camera the same
    // check measures against that one.
    auto expectFacing = [&](const char* step) {
        SCOPED_TRACE(step);
        const engine::Transform& camera = eye->transform();
        const engine::Quaternion facing = engine::Quaternion::LookRotation(camera.forward(), camera.up());
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1 for a perfect match; the absolute value accepts both.
        EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(bubble->transform().rotation(), facing)), 1.0f, 1e-5f);
    };
    runtime.StepFrames(1);
    expectFacing("at first");
    runtime.StepFrames(3);
    expectFacing("while nothing turns");
    character->transform().rotation(engine::Quaternion::Euler(0, 70, 0));
    runtime.StepFrames(1);
    expectFacing("the character turned");
    eye->transform().rotation(engine::Quaternion::Euler(35, -40, 0));
    runtime.StepFrames(1);
    expectFacing("the camera turned");
    character->transform().rotation(engine::Quaternion::identity());
    runtime.StepFrames(1);
    expectFacing("the character turned back");
    // Another camera takes over, turned otherwise: the bubble faces the new one at once.
    engine::SceneObject* first = eye;
    eye = engine::SceneObject::Create("Second Camera");
    eye->tag("MainCamera");
    eye->AddComponent<engine::Camera>();
    eye->transform().SetPositionAndRotation({8, 3, 0}, engine::Quaternion::Euler(10, -90, 0));
    // The first camera keeps its MainCamera tag, so switching it off is what leaves the second as
    // the only active one with that tag.
    first->SetActive(false);
    runtime.StepFrames(1);
    expectFacing("a second camera took over");
}

}  // namespace
