/*
 * Runs a print from level -24 up to 6 and checks its timing along with the laser sheet, the resin
 * and the material value that follow the level. SetUp wires a printer to a resin object, a laser
 * and a material but runs no frame, so each test decides how the first one goes. Time moves in
 * fixed steps of 0.01 s, which makes the measured durations repeatable.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/Printer3DController.h"

namespace {

constexpr double kFrame = 0.01;

class Printer3DControllerTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::SceneObject* object = engine::SceneObject::Create("Printer");
        resin = engine::SceneObject::Create("Resin");
        resin->transform().position({0, 18, 0});
        laserObj = engine::SceneObject::Create("Laser");
        // Passing false keeps the local values as they are instead of preserving the world
        // position; the local position is then set outright.
        laserObj->transform().SetParent(&object->transform(), false);
        laserObj->transform().localPosition({2, 1, 3});
        laser = laserObj->AddComponent<engine::LineRenderer>();
        laser->widthMultiplier(0.5f);
        material = engine::Material::Create(engine::Shader::Find("Isle/Lit"));
        printer = object->AddComponent<Printer3DController>();
        // Wired before the first frame, because the printer takes its base width, laser position
        // and resin height from these objects when it starts.
        printer->_liquidResinObj = resin;
        printer->_3dLazerObj = laserObj;
        printer->_showLaserEffect = laser;
        printer->_3dPrintMaterial = material.get();
    }
    // Seconds until the print level first reaches `level`; -1 if not within `limit`.
    double SecondsToLevel(float level, double limit) {
        // The clock starts at 0 on each call, so calls in a row measure separate stretches: 7.72 s
        // to level -5, then 2.03 s to 0, about 9.75 s together.
        double t = 0.0;
        while (printer->_printLevel < level && t < limit) {
            runtime.StepFrames(1, kFrame);
            t += kFrame;
        }
        return printer->_printLevel >= level ? t : -1.0;
    }

    engine::SceneObject* resin = nullptr;
    engine::SceneObject* laserObj = nullptr;
    engine::LineRenderer* laser = nullptr;
    std::shared_ptr<engine::Material> material;
    Printer3DController* printer = nullptr;
};

TEST_F(Printer3DControllerTest, StartsFromItsFixedTuningAndClosesTheLaserSheet) {
    // A frame of zero length starts the printer without letting the level climb.
    runtime.StepFrames(1, 0.0);
    EXPECT_FLOAT_EQ(printer->_animSpeed, 0.82f);
    EXPECT_FLOAT_EQ(printer->_baseLazerWidth, 0.5f);
    EXPECT_FLOAT_EQ(printer->_baseLazerPos, 2.0f);
    EXPECT_FLOAT_EQ(printer->_lazerMoveDistance, -5.0f);
    EXPECT_FLOAT_EQ(printer->_liquidResinBasePos.y, 18.0f);
    EXPECT_FLOAT_EQ(laser->widthMultiplier(), 0.0f);
    EXPECT_NEAR(printer->_printLevel, -24.0f, 1e-3f);
}

TEST_F(Printer3DControllerTest, ClimbsToZeroInAboutTenSecondsThenToSixAndStays) {
    runtime.StepFrames(1, 0.0);
    // The timings of the print, with the laser sheet's width at points along the way.
    EXPECT_NEAR(SecondsToLevel(-5.0f, 20.0), 7.72, 0.05) << "the laser starts at level -5";
    EXPECT_FLOAT_EQ(laser->widthMultiplier(), 0.0f) << "still closed below -5";
    EXPECT_NEAR(SecondsToLevel(0.0f, 20.0), 2.03, 0.05) << "-24 to 0 in about 9.8 s in all";
    // The peak is 0.5 * 1.82 = 0.91, so the width must be above about 0.9.
    EXPECT_GT(laser->widthMultiplier(), 0.5f * 1.82f * 0.99f) << "near its peak close to 0";
    EXPECT_NEAR(SecondsToLevel(5.2f, 20.0), 3.8, 0.2);
    runtime.StepFrames(1, kFrame);
    EXPECT_FLOAT_EQ(laser->widthMultiplier(), 0.0f) << "closed from 5.142 on";
    EXPECT_GT(SecondsToLevel(6.0f, 5.0), 0.0);
    // The last step may carry the level slightly past 6, so later checks compare with the level
    // reached.
    const float top = printer->_printLevel;
    runtime.StepSeconds(2.0, kFrame);
    EXPECT_FLOAT_EQ(printer->_printLevel, top) << "stays once at 6";
    EXPECT_FLOAT_EQ(material->GetFloat("_ManualControl"), top);
    EXPECT_NEAR(resin->transform().position().y, 17.5f, 0.01f) << "the resin sank to its floor";
    // The laser travels along x alone, so y and z keep the values from SetUp.
    EXPECT_FLOAT_EQ(laserObj->transform().localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(laserObj->transform().localPosition().z, 3.0f);
}

}  // namespace
