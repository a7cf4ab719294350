#pragma once
// isleclub --check-content: loads every scene of the build list and every template, data
// asset, material, mesh, texture, sprite, sound, mixer and animator controller under the
// assets folder, instantiates each template, and prints every problem the loaders report
// (one line each, naming the file and the place in it), then their count.

#include <cstdio>

class ContentCheck {
public:
    /// Runs the check on Application::dataPath(), printing to `out`; the number of problems.
    static int Run(std::FILE* out);
};
