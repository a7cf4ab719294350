// isleclub: plays Isle Club in a window, or headless for a span of simulated time, or checks
// the game's content.

#include <cstdio>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "app/Game.h"
#include "app/Options.h"
#include "engine/base/Statics.h"

int main(int argc, char** argv) {
    const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "isleclub: %s\n%s", options.error.c_str(), UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (!FindAssets(options)) return 1;
    int code = 1;
    if (options.checkContent) {
        code = ContentCheck::Run(stdout) > 0 ? 1 : 0;
    } else if (StartUp(options)) {
        code = options.headless ? RunHeadless(options) : RunWindowed(options);
    }
    // Tear the run down while every module still stands, rather than leaving scene objects
    // (the content check makes them too) to static destruction in whatever order the linker chose.
    engine::Statics::ResetAll();
    return code;
}
