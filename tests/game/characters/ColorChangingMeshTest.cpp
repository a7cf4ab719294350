/*
 * Drives a paintable crate in a small scene and checks who owns it, what colour it shows and
 * whether the match list holds it. Each scene test warps a character into the crate's trigger,
 * steps frames so the contact is seen, then reads the crate's owner id, its lock flag and the
 * material colour. Contacts count only while three static flags on OpponentManager describe a
 * running match, so a test opens painting before it walks anyone in. The last test needs no scene
 * and checks the colour calculation by itself.
 */
#include "game/characters/ColorChangingMesh.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/MathExpectations.h"
#include "game/characters/Opponent.h"
#include "game/characters/OpponentManager.h"
#include "game/characters/Player.h"
#include "tests/support/GameTest.h"

using engine::Vector3;

namespace {

// Compares channel by channel, so a failure names the channel that is off. The tolerance absorbs
// float rounding in the colour conversions.
void ExpectColour(const engine::Color& expected, const engine::Color& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.r, actual.r, tolerance);
    EXPECT_NEAR(expected.g, actual.g, tolerance);
    EXPECT_NEAR(expected.b, actual.b, tolerance);
    EXPECT_NEAR(expected.a, actual.a, tolerance);
}

// A crate with a trigger, the player, a rival and an object tagged "Player" that is neither,
// each parked away from the crate until a test walks it in.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "engine.BoxCollider", "fields": {"size": [200, 1, 200]}}]},
  {"name": "Match", "components": [{"type": "OpponentManager"}]},
  {"name": "Crate", "components": [{"type": "engine.BoxCollider", "fields": {"isTrigger": true, "size": [2.6, 2, 2.6], "center": [0, 1, 0]}},
                                   {"type": "ColorChangingMesh"}],
   "children": [{"name": "Mesh", "transform": {"position": [0, 0.6, 0], "scale": [1.6, 1.2, 1.6]},
                 "components": [{"type": "engine.MeshFilter", "fields": {"_mesh": {"asset": "Primitives/Cube"}}},
                                {"type": "engine.MeshRenderer", "fields": {"_materials": [{"asset": "Materials/Paintable"}]}}]}]},
  {"name": "Player", "tag": "Player", "transform": {"position": [20, 0.1, 0]},
   "components": [{"type": "engine.CharacterController", "fields": {"radius": 0.5, "height": 2, "center": [0, 1, 0]}},
                  {"type": "Player", "fields": {"_characterController": {"ref": "Player"}, "_saveInventory": false}}]},
  {"name": "Rival", "tag": "Player", "transform": {"position": [-20, 0.1, 0]},
   "components": [{"type": "engine.CharacterController", "fields": {"radius": 0.5, "height": 2, "center": [0, 1, 0]}},
                  {"type": "Opponent", "fields": {"_characterController": {"ref": "Rival"}, "_playerIndex": 1}}]},
  {"name": "Impostor", "tag": "Player", "transform": {"position": [0, 0.1, 20]},
   "components": [{"type": "engine.CharacterController", "fields": {"radius": 0.5, "height": 2, "center": [0, 1, 0]}}]}
]})";

class ColorChangingMeshTest : public isletest::GameTest {
protected:
    // Loads the scene afresh for each test and caches the three components. The crate is asserted
    // because every test reads through it, and the two frames let the scene settle before the
    // first contact.
    void SetUp() override {
        LoadSceneText("Paint", kScene);
        crate = Find("Crate")->GetComponent<ColorChangingMesh>();
        player = Find("Player")->GetComponent<Player>();
        rival = Find("Rival")->GetComponent<Opponent>();
        ASSERT_NE(crate, nullptr);
        Frames(2);
    }
    engine::Color CrateColour() const { return Find("Crate/Mesh")->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color(); }
    // Opens painting the way a landing and the end of the intro do.
    static void OpenPainting() {
        // All three flags matter: OutsideTheMatchWindowContactsTintNothingAndLockNothing shows
        // that one wrong value is enough to stop painting. They are static, so they belong to the
        // match and not to a crate or a painter.
        OpponentManager::OPPONENTS_ADDED = true;
        OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS = false;
        OpponentManager::PLAYERS_RETURN_TO_HUB = false;
    }
    // The target is the crate's own position, inside its 2.6 wide trigger. Without the two frames
    // after the warp, the contact would not have been processed when the caller checks the crate.
    void Enter(Player& painter) {
        painter.Warp({0.0f, 0.1f, 0.0f});
        Frames(2);
    }
    // Steps no frames, so the painter is away but the contact change is seen only when the caller
    // next advances time.
    static void Leave(Player& painter, const Vector3& where) { painter.Warp(where); }
    ColorChangingMesh* crate = nullptr;
    Player* player = nullptr;
    Opponent* rival = nullptr;
};

TEST_F(ColorChangingMeshTest, StartsGreyWithoutAnOwnerAndAPlayerContactInTheMatchPaintsItRed) {
    ExpectColour(ColorChangingMesh::GREY, CrateColour());
    EXPECT_EQ(crate->_colorID, -1);

    OpenPainting();
    Enter(*player);
    ExpectColour(engine::Color(1.0f, 0.0f, 0.0f, 1.0f), CrateColour());
    EXPECT_EQ(crate->_colorID, 0);
    EXPECT_TRUE(crate->_changingColor) << "contacts wait for a second";
    ASSERT_EQ(OpponentManager::_instance->_objsToClearColor.size(), 1u);

    // 1.5 s outlasts the one-second lock, so the flag must have dropped even though the player
    // never left the trigger. The list size of 1 shows that staying inside adds no second entry.
    Seconds(1.5);  // standing on an object it owns changes nothing
    EXPECT_EQ(crate->_colorID, 0);
    EXPECT_FALSE(crate->_changingColor);
    EXPECT_EQ(OpponentManager::_instance->_objsToClearColor.size(), 1u);
}

TEST_F(ColorChangingMeshTest, ARivalRepaintsAPlayerObjectOnceTheLockHasPassed) {
    OpenPainting();
    Enter(*player);
    Leave(*player, {20.0f, 0.1f, 0.0f});
    // The rival arrives only a few frames after the player painted, well within the lock. It then
    // stays inside, and the repaint after the extra second needs no new entry into the trigger.
    Enter(*rival);
    EXPECT_EQ(crate->_colorID, 0) << "still locked";
    Seconds(1.0);
    // The owner id matches the rival's _playerIndex of 1 in the scene text. Since the colour is
    // the same for both painters, the id is the only sign that ownership changed.
    EXPECT_EQ(crate->_colorID, 1);
    ExpectColour(engine::Color(1.0f, 0.0f, 0.0f, 1.0f), CrateColour());  // every painter paints the same red
    EXPECT_EQ(OpponentManager::_instance->_objsToClearColor.size(), 1u) << "listed once";
}

TEST_F(ColorChangingMeshTest, OutsideTheMatchWindowContactsTintNothingAndLockNothing) {
    struct Row {
        bool added, countdown, returning;
    };
    // Each row breaks one condition of the match window and leaves the others as painting needs
    // them: opponents not yet added, countdown still running, players returning to the hub.
    const Row rows[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const Row& row : rows) {
        OpponentManager::OPPONENTS_ADDED = row.added;
        OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS = row.countdown;
        OpponentManager::PLAYERS_RETURN_TO_HUB = row.returning;
        Enter(*player);
        EXPECT_EQ(crate->_colorID, -1);
        EXPECT_FALSE(crate->_changingColor);
        ExpectColour(ColorChangingMesh::GREY, CrateColour());
        // The player must be out, and seen to be out, before the next row, so that each row begins
        // with a fresh contact.
        Leave(*player, {20.0f, 0.1f, 0.0f});
        Frames(2);
    }
    EXPECT_TRUE(OpponentManager::_instance->_objsToClearColor.empty());
}

TEST_F(ColorChangingMeshTest, AForcedClearIsGreyAtOnceWithNoOwnerAndNoListEntry) {
    OpenPainting();
    Enter(*player);
    Leave(*player, {20.0f, 0.1f, 0.0f});
    // Painting has already listed the crate. Emptying the list by hand means the last check can
    // fail only if the forced clear adds an entry.
    OpponentManager::_instance->_objsToClearColor.clear();
    // No frame runs between this call and the checks, so owner, lock and colour must all change
    // inside the call, even though the one-second lock is still on.
    crate->ClearColor(true);
    EXPECT_EQ(crate->_colorID, -1);
    EXPECT_FALSE(crate->_changingColor);
    ExpectColour(ColorChangingMesh::GREY, CrateColour());
    EXPECT_TRUE(OpponentManager::_instance->_objsToClearColor.empty());
}

TEST_F(ColorChangingMeshTest, AColliderTaggedPlayerWithoutAPlayerIsSkippedWithALoggedError) {
    OpenPainting();
    // Moved through its transform because it has no Player component to warp. The tag alone gets
    // it past a tag check, and the missing component is what must be caught.
    Find("Impostor")->transform().position({0.0f, 0.1f, 0.0f});
    Frames(2);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "ColorChangingMesh: Impostor is tagged Player but has no Player or Opponent; skipped"));
    EXPECT_EQ(crate->_colorID, -1);
    EXPECT_FALSE(crate->_changingColor);
}

TEST(ColorChangingMeshColourTest, TheContactColourKeepsTheHueAtFullSaturationAndValue0618) {
    ExpectColour(engine::Color(0.618f, 0.0f, 0.0f, 1.0f), ColorChangingMesh::GetAdjustedColorForObjTinting({1.0f, 0.0f, 0.0f, 1.0f}));
    // The input has green as its largest channel and equal red and blue, so its hue is pure green.
    // Raising saturation from 0.6 to 1 takes red and blue to 0, value 0.5 becomes 0.618, and alpha
    // 0.3 becomes 1.
    ExpectColour(engine::Color(0.0f, 0.618f, 0.0f, 1.0f), ColorChangingMesh::GetAdjustedColorForObjTinting({0.2f, 0.5f, 0.2f, 0.3f}));
}

}  // namespace
