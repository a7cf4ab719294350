// How the window's size is fitted to the display it opens on.

#include <gtest/gtest.h>

#include "engine/platform/Window.h"

namespace {

TEST(WindowTest, FitToAreaKeepsTheShapeAndFitsTheDisplay) {
    struct Case {
        int w, h, areaW, areaH, wantW, wantH;
    };
    const Case cases[] = {
        {540, 960, 1920, 1080, 540, 960},  // fits: unchanged
        {540, 960, 1280, 720, 369, 656},   // a 720-high desktop: shrinks to 720 less the title bar
        {540, 960, 400, 2000, 368, 654},   // a narrow area limits the width instead
        {540, 960, 0, 0, 540, 960},        // unknown display: unchanged
        {0, 960, 1280, 720, 0, 960},       // nonsense sizes are left for SDL to refuse
    };
    for (const Case& c : cases) {
        const engine::Window::Size got = engine::Window::FitToArea(c.w, c.h, c.areaW, c.areaH);
        EXPECT_EQ(got.width, c.wantW) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
        EXPECT_EQ(got.height, c.wantH) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
    }
}

}  // namespace
