/*
 * Turns the command line into an Options value, or into one with an error message in it.
 * ParseOptions reads the arguments left to right, with TakeValue fetching the word after an option
 * that needs one, and stops at the first mistake. Rules about which options go together are
 * checked after the loop, so the order on the command line doesn't matter.
 */
#include "app/Options.h"

#include "engine/core/Format.h"

namespace {
// Moves i on to the value, so the loop's own increment then lands on the next option. The next
// word is taken whatever it looks like: "--seconds --frames" reads "--frames" as the value, which
// then fails as a number.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& out, Options& options) {
    if (i + 1 >= args.size()) {
        options.error = args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}
}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size() && options.error.empty(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--seconds") {
            if (!TakeValue(args, i, value, options)) break;
            const auto seconds = engine::Format::ParseDouble(value);
            if (!seconds || *seconds < 0.0) {
                options.error = "--seconds needs a number of seconds, not '" + value + "'";
            } else {
                // Stored as an optional so that an explicit 0 stays different from no option at
                // all; RunHeadless falls back to its default length only in the second case.
                options.seconds = *seconds;
            }
        } else if (arg == "--frames") {
            if (!TakeValue(args, i, value, options)) break;
            const auto frames = engine::Format::ParseLong(value);
            if (!frames || *frames < 0) {
                options.error = "--frames needs a whole number of frames, not '" + value + "'";
            } else {
                options.frames = static_cast<long>(*frames);
            }
        } else if (arg == "--data-dir") {
            if (TakeValue(args, i, value, options)) options.dataDir = value;
        } else if (arg == "--assets-dir") {
            if (TakeValue(args, i, value, options)) options.assetsDir = value;
        } else if (arg == "--script") {
            if (TakeValue(args, i, value, options)) options.script = value;
        } else if (arg == "--check-content") {
            options.checkContent = true;
        } else {
            options.error = "unknown option '" + arg + "'";
        }
    }
    // Tested only when no error is set, so a mistake found while reading keeps its own message.
    if (options.error.empty() && options.checkContent && (options.headless || options.seconds || options.frames)) {
        options.error = "--check-content runs on its own, without --headless, --seconds or --frames";
    }
    // --data-dir and --assets-dir are left out because they apply to a windowed run as well.
    if (options.error.empty() && !options.headless && (options.seconds || options.frames || !options.script.empty())) {
        options.error = "--seconds, --frames and --script need --headless";
    }
    return options;
}

// Written by hand, so it has to be changed along with ParseOptions and with the default of 5
// seconds that RunHeadless applies.
const char* UsageText() {
    return "Usage: isleclub [--headless [--seconds S | --frames N] [--script FILE] | --check-content] [--data-dir DIR]\n"
           "                [--assets-dir DIR]\n"
           "\n"
           "Plays Isle Club in a window.\n"
           "\n"
           "  --headless     run without a window on simulated time and print a summary line\n"
           "  --seconds S    with --headless: run S seconds of simulated time (default 5)\n"
           "  --frames N     with --headless: run N frames of 1/60 s\n"
           "  --script FILE  with --headless: play the touches, drags and keys of FILE on simulated\n"
           "                 time (at least as long as the script lasts), then print money, tiles,\n"
           "                 matches, level and quests handed in\n"
           "  --check-content  load every scene, template and asset, print each problem with its\n"
           "                 file and place, then their count; exits 1 when there is any\n"
           "  --data-dir DIR keep the player's progress in DIR instead of ~/.local/share/isleclub\n"
           "  --assets-dir DIR  read the game's assets from DIR (also ISLECLUB_ASSETS_DIR; by default\n"
           "                 share/isleclub beside the program's bin/, else the source tree)\n"
           "  --help         show this text\n";
}
