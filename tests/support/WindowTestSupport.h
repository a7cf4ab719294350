#pragma once
// Tests in a real window: a hidden window without vsync opened before each case (the case is
// skipped where no display can be had, so the suite still runs without xvfb-run), closed after
// it, with a check that the graphics driver got back everything it handed out.
//
//     class OutlineWindowTest : public isletest::WindowTest<OutlineTest> {};
//
// The window opens before the wrapped fixture's own set-up, so what that builds draws into it.

#include <cstdint>

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/platform/DriverAllocations.h"
#include "engine/platform/Window.h"
#include "engine/testing/TestRuntime.h"

namespace isletest {

template <typename Base = engine::testing::RuntimeTest>
class WindowTest : public Base {
protected:
    engine::DriverAllocations _driverLeaks;

    /// The window every case opens; a fixture may ask for another size.
    [[nodiscard]] virtual engine::WindowOptions Options() const {
        engine::WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        return options;
    }
    void SetUp() override {
        if (!engine::Window::Open(Options())) GTEST_SKIP() << "no display for a window test: " << engine::Window::lastError();
        Base::SetUp();
    }
    void TearDown() override {
        Base::TearDown();
        engine::Window::Close();
    }
};

struct Rgb {
    int r, g, b;
};

/// The back buffer's pixel at (x, y), GL rows counted from the bottom.
inline Rgb PixelAt(int x, int y) {
    std::uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

}  // namespace isletest
