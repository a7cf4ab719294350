/*
 * Compares the small value helpers in Extensions with results worked out by hand, covering
 * rectangles, corners, vectors, lists, colours, markup and form requests. Each test stands alone
 * and calls the helpers directly, without a running scene. The shuffle test resets the engine
 * statics first and checks properties of the outcome instead of one fixed order.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/base/Statics.h"
#include "framework/Extensions.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

TEST(ExtensionsMisc, RectanglesMoveAndCombine) {
    // Only the position moves, 1 + 2 and 1 + 4; the last two numbers are a size, not a far corner.
    EXPECT_EQ(Rect(3, 5, 10, 20), Extensions::Translate(Rect(1, 1, 10, 20), 2, 4));
    EXPECT_EQ(Rect(0, 1, 10, 20), Extensions::Translate(Rect(1, 1, 10, 20), Vector2(-1, 0)));
    // The union spans x from -5 to max(10, -5 + 20) = 15, and y from 0 to max(10, 2 + 10) = 12,
    // hence a size of 20 by 12.
    EXPECT_EQ(Rect(-5, 0, 20, 12), Extensions::Combine(Rect(0, 0, 10, 10), Rect(-5, 2, 20, 10)));
}

TEST(ExtensionsMisc, BoxCornersInTheirFixedOrder) {
    std::vector<Vector3> corners;
    // The second argument is the full size, so (2, 4, 6) puts the corners at 1, 2 and 3 from the
    // centre.
    Extensions::ForEachCorner(engine::Bounds({0, 0, 0}, {2, 4, 6}), [&](const Vector3& c) { corners.push_back(c); });
    const std::vector<Vector3> expected = {{1, 2, 3}, {-1, 2, 3}, {-1, -2, 3}, {1, -2, 3},
                                           {1, -2, -3}, {1, 2, -3}, {-1, 2, -3}, {-1, -2, -3}};
    EXPECT_EQ(expected, corners);
}

TEST(ExtensionsMisc, SmallVectorOperations) {
    EXPECT_EQ(Vector2(2, -3), Extensions::Divide({4, 9}, {2, -3}));
    EXPECT_EQ(Vector2(8, -27), Extensions::Multiply({4, 9}, {2, -3}));
    // The height of 100 is ignored: 3 * 3 + 4 * 4 = 25.
    EXPECT_FLOAT_EQ(25, Extensions::SqrMagnitudeXZ({3, 100, 4}));
    EXPECT_FLOAT_EQ(5, Extensions::MagnitudeXZ({3, 100, 4}));
    // The range includes -180 but not 180, so 180 itself flips sign, 190 becomes 190 - 360 = -170,
    // and -540 needs one full turn added.
    Vector3 wrapped = Extensions::WrapAngles({180, 190, -540});
    EXPECT_FLOAT_EQ(-180, wrapped.x);
    EXPECT_FLOAT_EQ(-170, wrapped.y);
    EXPECT_FLOAT_EQ(-180, wrapped.z);
}

TEST(ExtensionsMisc, ShuffleMovesEveryElement) {
    engine::Statics::ResetAll();
    // The order is random, hence the repetition. Of the six orders of three items, just the two
    // rotations leave nothing in place.
    for (int round = 0; round < 50; ++round) {
        std::vector<char> three = {'a', 'b', 'c'};
        Extensions::Shuffle(three);
        bool cycle = three == std::vector<char>{'b', 'c', 'a'} || three == std::vector<char>{'c', 'a', 'b'};
        EXPECT_TRUE(cycle) << std::string(three.begin(), three.end());
    }
    std::vector<int> two = {1, 2};
    Extensions::Shuffle(two);
    EXPECT_EQ((std::vector<int>{2, 1}), two);
    // A single element has nowhere to go, so it must stay put without the call failing.
    std::vector<int> one = {7};
    Extensions::Shuffle(one);
    EXPECT_EQ(7, one[0]);
    std::vector<int> many(20);
    for (int i = 0; i < 20; ++i) many[static_cast<std::size_t>(i)] = i;
    Extensions::Shuffle(many);
    for (int i = 0; i < 20; ++i) EXPECT_NE(i, many[static_cast<std::size_t>(i)]);
}

TEST(ExtensionsMisc, ListsDictionariesAndJoins) {
    std::vector<int> list = {1};
    const int more[] = {2, 3};
    Extensions::Add<int>(list, more);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), list);
    EXPECT_EQ("1, 2, 3", Extensions::StringJoin(list, ", "));
    // A null list and an empty one are told apart: "NULL" here, an empty text further down.
    EXPECT_EQ("NULL", Extensions::StringJoin<int>(nullptr, ","));
    std::vector<std::string> single = {"only"};
    EXPECT_EQ("only", Extensions::StringJoin(single, "-"));
    std::vector<float> floats = {0.5f, 2};
    // Floats take their shortest form, 2 and not 2.0, whereas vector components below keep one
    // decimal.
    EXPECT_EQ("0.5|2", Extensions::StringJoin(floats, "|"));
    std::vector<Vector3> vectors = {{1, 0, 0}};
    EXPECT_EQ("(1.0, 0.0, 0.0)", Extensions::StringJoin(vectors, ";"));
    std::vector<int> empty;
    EXPECT_EQ("", Extensions::StringJoin(empty, ","));
    // std::map iterates in key order, which makes the collected text predictable.
    std::map<std::string, int> dictionary = {{"a", 1}, {"b", 2}};
    std::string seen;
    Extensions::EnumerateDictionary(dictionary, [&](const std::string& k, int v) { seen += k + std::to_string(v); });
    EXPECT_EQ("a1b2", seen);
}

TEST(ExtensionsMisc, ColourAndMarkupTexts) {
    EXPECT_EQ("#FFFFFF", Extensions::ToRGBHash(engine::Color::white()));
    EXPECT_EQ("#7F7F7F", Extensions::ToRGBHash(engine::Color::gray()));
    EXPECT_EQ("#1FE0000", Extensions::ToRGBHash(engine::Color(2, 0, 0, 0)));  // red 510 is 1FE
    // Channels are cut down to whole numbers, so the small addition keeps 10 and 11 from slipping
    // to 9 and 10 through rounding error. Single digits are padded to 0A and 0B.
    EXPECT_EQ("#000A0B", Extensions::ToRGBHash(engine::Color(0, 10 / 255.0f + 1e-4f, 11 / 255.0f + 1e-4f, 1)));
    // The brackets are escaped, but the existing &amp; is kept and not escaped a second time.
    EXPECT_EQ("&lt;b&gt;bold &amp; &lt;/b&gt;", Extensions::PrintFormatXML("<b>bold &amp; </b>"));
}

TEST(ExtensionsMisc, HttpPostBuildsAnUnsentFormRequest) {
    auto request = Extensions::HttpPost("http://127.0.0.1:1/form", {{"name", "Isle"}, {"score", "3"}});
    ASSERT_NE(nullptr, request);
    // The request has only been built, so no server has to be listening for this test.
    EXPECT_FALSE(request->isDone());
}
