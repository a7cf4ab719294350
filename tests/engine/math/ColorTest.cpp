/*
 * Checks float colours and their byte-sized counterpart by comparing results with hand-worked
 * values. The conversion tests feed one form into the other, so hue, saturation and value go back
 * to RGB and bytes go back to floats. The cases share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"

using namespace engine;

TEST(Color, NamedColours) {
    EXPECT_EQ(Color(1, 1, 1, 1), Color::white());
    EXPECT_EQ(Color(0, 0, 0, 0), Color::clear());
    EXPECT_EQ(Color::gray(), Color::grey());
    EXPECT_EQ(Color(1, 0.921568632f, 0.0156862754f, 1), Color::yellow());
    EXPECT_EQ(Color(1, 0, 1, 1), Color::magenta());
}

TEST(Color, LerpClampsAndArithmeticIsPerChannel) {
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), Color::Lerp(Color::black(), Color::white(), 0.5f));
    EXPECT_EQ(Color::white(), Color::Lerp(Color::black(), Color::white(), 5));
    EXPECT_EQ(Color(2, 2, 2, 1), Color::LerpUnclamped(Color::black(), Color::white(), 2));
    EXPECT_EQ(Color(0.5f, 0, 0, 0.5f), Color::red() * Color(0.5f, 1, 1, 0.5f));
    EXPECT_EQ(Color(0.5f, 0, 0, 0.5f), Color::red() * 0.5f);
    EXPECT_FLOAT_EQ(0.299f, Color::red().grayscale());
    EXPECT_FLOAT_EQ(1.0f, Color::white().grayscale());
}

TEST(Color, HsvRoundTrips) {
    struct Case { Color rgb; float h, s, v; };
    // For (0.5, 0.25, 0.5) the largest channel gives v = 0.5 and the spread gives s = 0.25 / 0.5 =
    // 0.5. Greys have no hue, so h is expected to be 0.
    const Case cases[] = {
        {Color::red(), 0, 1, 1},
        {Color::green(), 1.0f / 3, 1, 1},
        {Color::blue(), 2.0f / 3, 1, 1},
        {Color(0.5f, 0.25f, 0.5f, 1), 5.0f / 6, 0.5f, 0.5f},
        {Color::gray(), 0, 0, 0.5f},
        {Color::black(), 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1, which no case expects, exposes an output that was never written.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(c.h, h, 1e-5f);
        EXPECT_NEAR(c.s, s, 1e-5f);
        EXPECT_NEAR(c.v, v, 1e-5f);
        EXPECT_EQ(c.rgb, Color::HSVToRGB(h, s, v));
    }
    // A value above 1 passes through by default; the false argument cuts it back to 1.
    EXPECT_EQ(Color(2, 0, 0, 1), Color::HSVToRGB(0, 1, 2));
    EXPECT_EQ(Color(1, 0, 0, 1), Color::HSVToRGB(0, 1, 2, false));
}

TEST(Color32, ConvertsWithRoundingAndClamping) {
    // 0.5 * 255 = 127.5 rounds up to 128, while -1 and 3 are held to 0 and 255.
    EXPECT_EQ(Color32(255, 128, 0, 255), Color32(Color(1, 0.5f, -1, 3)));
    Color back = Color32(255, 51, 0, 255);
    EXPECT_EQ(Color(1, 0.2f, 0, 1), back);
    // Interpolation drops the fraction, so the same 127.5 becomes 127 here.
    EXPECT_EQ(Color32(127, 0, 0, 255), Color32::Lerp({0, 0, 0, 255}, {255, 0, 0, 255}, 0.5f));
    EXPECT_EQ(Color32(255, 0, 0, 255), Color32::Lerp({0, 0, 0, 255}, {255, 0, 0, 255}, 4));
}

TEST(Color, TextForms) {
    EXPECT_EQ("RGBA(1.000, 0.000, 0.000, 1.000)", Color::red().ToString());
    EXPECT_EQ("RGBA(0.50, 0.50, 0.50, 1.00)", Color::gray().ToString("F2"));
    EXPECT_EQ("RGBA(255, 0, 12, 255)", Color32(255, 0, 12, 255).ToString());
}
