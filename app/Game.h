#pragma once
// Start-up and the two ways of running the game: headless on simulated time, or in a window.

#include "app/Options.h"

/// Points the engine at the assets folder (see AssetsFolder.h). False, with a message, when
/// the folder holds no build list.
bool FindAssets(const Options& options);
/// Opens the player's store and installs the quit signals. False when start-up failed.
bool StartUp(const Options& options);
/// Runs headless for the asked span of simulated time, prints the summary line, returns the exit code.
int RunHeadless(const Options& options);
/// Runs in a window until it is closed; returns the exit code.
int RunWindowed(const Options& options);
