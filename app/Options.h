#pragma once
// The command line of the game (see the README for the list of options).
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace App {

struct Screenshot {
    std::string file;
    double seconds = 0;
};

struct Options {
    bool headless = false;
    double frameDt = 1.0 / 60.0;
    double frameJitter = 0;  // headless frames vary by up to this share of frameDt
    std::string dataDir;     // empty: next to the executable
    std::string saveDir;     // empty: the user data folder
    std::optional<unsigned long long> seed;
    int level = 0;  // 1-based; 0 = none
    bool practice = false;
    std::vector<std::pair<std::string, bool>> options;
    std::optional<double> audioOffsetMs;  // saved before the game starts
    std::string inputFile;
    bool autoplay = false;
    bool touch = false;  // the action input arrives as finger touches
    std::string uiFile;
    std::string traceFile;
    bool traceExact = false;  // the trace's numbers unrounded, for tools comparing runs
    std::vector<Screenshot> screenshots;
    std::optional<long long> frames;
    std::optional<double> seconds;
    bool quitOnEnd = false;
    // Unset: the saved display settings (or the defaults) are used.
    std::optional<int> windowWidth, windowHeight;
    bool fullscreen = false;
    std::optional<bool> vsync;
    // "none" or "simulated"; unset: the saved SERVICES setting, else none.
    std::optional<std::string> services;
    bool help = false, version = false;
};

// Parses argv; on error returns nullopt and sets *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
std::string UsageText();

}  // namespace App
