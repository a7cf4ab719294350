#pragma once
// The isleclub command line.

#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<double> seconds;  ///< Simulated seconds to run headless.
    std::optional<long> frames;     ///< Frames to run headless.
    bool checkContent = false;      ///< Load every content file, report problems, exit.
    std::string dataDir;            ///< Overrides the player-data folder.
    std::string assetsDir;          ///< Overrides where the assets are read from.
    std::string script;             ///< An input script to play headless (see InputScript.h).
    std::string error;              ///< Set when the command line can't be used.
};

/// Parses `args` (without the program name).
[[nodiscard]] Options ParseOptions(const std::vector<std::string>& args);

/// The --help text.
[[nodiscard]] const char* UsageText();
