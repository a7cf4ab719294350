/*
 * Checks the meshes an Image produces by measuring them rather than comparing them vertex by
 * vertex. MakeImage puts a 100 x 100 image with a centred pivot on a canvas, a test sets its type
 * and fill, and Measure reduces the geometry to an area and a centroid. The area shows how much is
 * filled and the centroid shows on which side. Geometry is fetched again after each change of
 * settings, since the checks concern the newly built mesh.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeUi;
using uitest::RectOf;

namespace {

// The centroid stays at the origin when nothing is covered, so read it together with the area.
struct Coverage {
    float area = 0.0f;
    Vector2 centroid;
};

// Area and centroid of a geometry's triangles, centred image rect 100 x 100.
Coverage Measure(const VertexHelper& vh) {
    Coverage c;
    Vector2 weighted;
    const auto& v = vh.vertices();
    const auto& idx = vh.indices();
    // Adding 2 to the index, not subtracting it from the unsigned size, keeps an empty mesh from
    // wrapping round to a huge bound.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
        // Half the cross product of two edges is the signed area; the absolute value makes the
        // result independent of winding. Overlapping triangles would be counted twice.
        const float area = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        c.area += area;
        weighted += Vector2((a.x + b.x + d.x) / 3.0f, (a.y + b.y + d.y) / 3.0f) * area;
    }
    if (c.area > 0) c.centroid = weighted / c.area;
    return c;
}

Image* MakeImage(engine::testing::TestRuntime&) {
    Canvas* canvas = MakeCanvas();
    SceneObject* object = MakeUi("Dial", canvas->transform(), {100, 100}, {100, 100});
    // With the pivot in the middle, vertices run from -50 to 50 on both axes, which the expected
    // centroids rely on.
    RectOf(object).pivot({0.5f, 0.5f});
    return object->AddComponent<Image>();
}

}  // namespace

TEST(Image, RadialFillCoversTheFilledShareOfTheRectangle) {
    engine::testing::TestRuntime runtime;
    Image* image = MakeImage(runtime);
    image->type(Image::Type::Filled);
    image->fillMethod(Image::FillMethod::Radial360);
    // Multiples of an eighth end on a corner or an edge middle, where the swept share of a
    // square equals the fill amount.
    for (float amount : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 1.0f}) {
        // At 0.125 the sweep covers one triangle from an edge middle to a corner: 50 * 50 / 2 =
        // 1250, an eighth of 10000.
        image->fillAmount(amount);
        EXPECT_NEAR(amount * 10000.0f, Measure(image->Geometry()).area, 1.0f) << amount;
    }
}

TEST(Image, RadialFillStartsAtItsOriginAndTurnsTheAskedWay) {
    engine::testing::TestRuntime runtime;
    Image* image = MakeImage(runtime);
    image->type(Image::Type::Filled);
    image->fillMethod(Image::FillMethod::Radial360);
    image->fillAmount(0.25f);
    struct Row { Image::Origin360 origin; bool clockwise; float x, y; };
    const Row rows[] = {
        {Image::Origin360::Top, true, 1, 1},       // up, then right
        {Image::Origin360::Top, false, -1, 1},     // up, then left
        {Image::Origin360::Bottom, true, -1, -1},  // down, then left
        {Image::Origin360::Right, true, 1, -1},    // right, then down
        {Image::Origin360::Left, false, -1, -1},   // left, then down
    };
    for (const Row& row : rows) {
        image->fillOrigin(static_cast<int>(row.origin));
        image->fillClockwise(row.clockwise);
        const Coverage c = Measure(image->Geometry());
        // A quarter fill is a 50 x 50 square whose centroid lies 25 from the centre on each axis.
        // Multiplying by the expected sign makes a correct quadrant give +25 and a wrong one -25.
        EXPECT_GT(c.centroid.x * row.x, 10.0f) << static_cast<int>(row.origin) << " " << row.clockwise;
        EXPECT_GT(c.centroid.y * row.y, 10.0f) << static_cast<int>(row.origin) << " " << row.clockwise;
    }
}

TEST(Image, LinearFillsCutAlongTheirAxis) {
    engine::testing::TestRuntime runtime;
    Image* image = MakeImage(runtime);
    image->type(Image::Type::Filled);
    image->fillAmount(0.3f);
    image->fillMethod(Image::FillMethod::Horizontal);
    Coverage c = Measure(image->Geometry());
    EXPECT_NEAR(3000, c.area, 0.5f);
    // The strip spans x from -50 to -20, so its middle is -35; filling from the right mirrors it
    // to 35.
    EXPECT_NEAR(-35, c.centroid.x, 0.01f);
    image->fillOrigin(static_cast<int>(Image::OriginHorizontal::Right));
    EXPECT_NEAR(35, Measure(image->Geometry()).centroid.x, 0.01f);
    image->fillMethod(Image::FillMethod::Vertical);
    image->fillOrigin(static_cast<int>(Image::OriginVertical::Top));
    EXPECT_NEAR(35, Measure(image->Geometry()).centroid.y, 0.01f);
    // A negative amount is clamped to 0 when stored, and the mesh then has no indices at all.
    image->fillAmount(-2.0f);
    EXPECT_FLOAT_EQ(0.0f, image->fillAmount());
    EXPECT_EQ(0, image->Geometry().currentIndexCount());
}

TEST(Image, SlicedImageKeepsItsBordersAndPreserveAspectFitsTheSprite) {
    engine::testing::TestRuntime runtime;
    Image* image = MakeImage(runtime);
    auto texture = Texture2D::Create(40, 20);
    image->sprite(Sprite::Create(texture, {0, 0, 40, 20}, {0.5f, 0.5f}, 100.0f, {5, 5, 5, 5}));
    image->type(Image::Type::Sliced);
    EXPECT_EQ(36, image->Geometry().currentVertCount());  // nine quads
    // Quads do not share vertices, so index 4 is the first corner of the second quad, at -50 + 5.
    EXPECT_NEAR(-45, image->Geometry().vertices()[4].position.x, 1e-4f);  // left border is 5 units wide
    image->fillCenter(false);
    // Leaving out the centre removes one quad: 36 - 4 = 32.
    EXPECT_EQ(32, image->Geometry().currentVertCount());
    image->type(Image::Type::Simple);
    image->preserveAspect(true);
    const Coverage c = Measure(image->Geometry());
    EXPECT_NEAR(100 * 50, c.area, 0.5f);  // 2:1 sprite in a square: full width, half height
    image->SetNativeSize();
    EXPECT_EQ(Vector2(40, 20), RectOf(&image->sceneObject()).sizeDelta());
}
