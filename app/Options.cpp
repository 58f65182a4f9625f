/*
 * Turns the command line into an Options value, or into one error message. ParseOptions walks the
 * arguments once, taking an option's value from the argument after it and checking its form and
 * range on the spot. Rules that involve several options wait until the walk is over. What depends
 * on the game's data, such as whether a level or a saved option exists, is left to GameRunner.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdlib>

namespace App {
namespace {

// The whole string must be a number: "1.5s" stops at the "s" and fails. The finite check refuses
// "inf", "nan" and values too large for a double. Since out may be written even on failure,
// callers use it only after true.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Base 10 only, so "0x10" stops at the "x" and fails while "010" is ten. A number too large
// becomes the limit of long long and still returns true; the upper bounds of --level and --window
// turn it away.
bool ParseLong(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0';
}

}  // namespace

// The ranges and defaults in this text are written by hand, so a change to a check in ParseOptions
// needs the same change here.
std::string UsageText() {
    return R"(Usage: beatrunner [options]
  --headless               no window and no audio device; frames of --frame-dt
  --frame-dt S             frame length of a headless run (default 1/60)
  --frame-jitter J         headless frames vary at random (from --seed) by up to J
                           times --frame-dt either way, J in [0, 1)
  --data DIR               the packaged data folder
  --save-dir DIR           the folder of the saved progress
  --seed N                 seed of the random numbers (headless default 1)
  --level N                open level N (from 1) after start-up
  --practice               start that level in practice mode
  --option NAME=on|off     set a saved on/off option first
  --audio-offset MS        save how much earlier the music plays than the run, for an
                           audio device heard late (-500 to 500 ms)
  --input FILE             scripted action input ("<seconds> down|up" lines)
  --autoplay               play the level with its shipped replay
  --touch                  give that input as finger touches through the event queue
  --ui FILE                scripted interface actions
  --trace FILE             write the play trace (JSON Lines)
  --trace-exact            write the trace's numbers unrounded (for tools that
                           compare runs step by step)
  --screenshot FILE@S      save a PNG of the frame at S seconds of game time
  --frames N, --seconds S  stop after N frames or S seconds of game time (frame
                           time counts on while the game is paused)
  --quit-on-end            stop when the level is completed or the end panel shows
  --window WxH, --fullscreen, --vsync on|off
                           the window for this run only (by default the size,
                           place, mode and vsync saved from the last run)
  --services none|simulated
                           online services and ads: none (no ads, the default) or
                           the simulated ones, driven by services-ads.json and
                           services-remote.json in the save folder (this run only;
                           the saved setting SERVICES chooses otherwise)
  --help, --version
)";
}

// The first bad argument ends the parse. A repeated option replaces its earlier value, except
// --option and --screenshot, which add to their lists.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](const std::string& m) -> std::optional<Options> {
        if (error) *error = m;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not then read it as an option. With no argument
        // left it returns false and leaves out as it was.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // A file or folder: an empty name would silently mean the default or nothing.
        auto path = [&](std::string& out) { return value(out) && !out.empty(); };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--practice") {
            o.practice = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--quit-on-end") {
            o.quitOnEnd = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            // Only a flag is set and the walk goes on, so a bad argument after it still fails the
            // call.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frame-dt") {
            double d;
            // The order of these tests matters: d has no value until ParseDouble succeeds. Zero is
            // refused because game time would then stand still in a headless run.
            if (!value(v) || !ParseDouble(v, d) || d <= 0 || d > 1)
                return fail("--frame-dt needs a number of seconds in (0, 1]");
            o.frameDt = d;
        } else if (a == "--frame-jitter") {
            double d;
            // HeadlessFrameSeconds scales the frame by a factor from 1 - J to 1 + J, so J below 1
            // keeps each length above zero: 0.5 with a frame of 0.02 gives 0.01 to 0.03.
            if (!value(v) || !ParseDouble(v, d) || d < 0 || d >= 1)
                return fail("--frame-jitter needs a share in [0, 1)");
            o.frameJitter = d;
        } else if (a == "--data") {
            if (!path(o.dataDir)) return fail("--data needs a folder");
        } else if (a == "--save-dir") {
            if (!path(o.saveDir)) return fail("--save-dir needs a folder");
        } else if (a == "--seed") {
            long long n;
            if (!value(v) || !ParseLong(v, n) || n < 0) return fail("--seed needs a whole number");
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--level") {
            long long n;
            // The upper bound keeps the cast to int exact. Whether the level exists is checked in
            // AfterStartup, once the level data is loaded.
            if (!value(v) || !ParseLong(v, n) || n < 1 || n > 1000)
                return fail("--level needs a level number from 1");
            o.level = static_cast<int>(n);
        } else if (a == "--option") {
            if (!value(v)) return fail("--option needs NAME=on|off");
            // Splits at the first "=", so a second one lands in the value and is refused:
            // "A=on=off" gives the value "on=off".
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return fail("--option needs NAME=on|off");
            std::string name = v.substr(0, eq), val = v.substr(eq + 1);
            if (val != "on" && val != "off") return fail("--option value must be on or off");
            o.options.emplace_back(name, val == "on");
        } else if (a == "--input") {
            if (!path(o.inputFile)) return fail("--input needs a file");
        } else if (a == "--ui") {
            if (!path(o.uiFile)) return fail("--ui needs a file");
        } else if (a == "--trace-exact") {
            o.traceExact = true;
        } else if (a == "--trace") {
            if (!path(o.traceFile)) return fail("--trace needs a file");
        } else if (a == "--screenshot") {
            if (!value(v)) return fail("--screenshot needs FILE@SECONDS");
            auto at = v.rfind('@');
            double s;
            if (at == std::string::npos || at == 0 || !ParseDouble(v.substr(at + 1), s) || s < 0)
                return fail("--screenshot needs FILE@SECONDS");
            o.screenshots.push_back({v.substr(0, at), s});
        } else if (a == "--frames") {
            long long n;
            // Zero is allowed: ShouldStop is asked before a frame is run, so the run ends without
            // one.
            if (!value(v) || !ParseLong(v, n) || n < 0)
                return fail("--frames needs a whole number");
            o.frames = n;
        } else if (a == "--audio-offset") {
            double ms;
            // No range check here: AfterStartup hands the number to SetAudioOffset and prints a
            // warning if that returns text.
            if (!value(v) || !ParseDouble(v, ms))
                return fail("--audio-offset needs a number of milliseconds");
            o.audioOffsetMs = ms;
        } else if (a == "--seconds") {
            double s;
            if (!value(v) || !ParseDouble(v, s) || s < 0) return fail("--seconds needs a number");
            o.seconds = s;
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs WxH");
            auto x = v.find('x');
            long long w, h;
            // Both halves must parse before w and h are compared. "1280x720" gives 1280 and 720; a
            // second "x" makes the height fail.
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w) ||
                !ParseLong(v.substr(x + 1), h) || w < 160 || h < 120 || w > 16384 || h > 16384)
                return fail("--window needs WxH (for example 1280x720)");
            // Width and height are set together; SaveDisplay looks at the width alone to tell a
            // --window run, whose size is not saved.
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--services") {
            if (!value(v) || (v != "none" && v != "simulated"))
                return fail("--services needs none or simulated");
            // Left unset without the option, which lets the saved setting decide; an explicit
            // "none" overrides that setting.
            o.services = v;
        } else if (a == "--vsync") {
            if (!value(v) || (v != "on" && v != "off")) return fail("--vsync needs on or off");
            o.vsync = v == "on";
        } else {
            return fail("unknown option: " + a);
        }
    }
    // Checked after the loop because --touch may come before the option that supplies its input.
    if (o.touch && o.inputFile.empty() && !o.autoplay)
        return fail("--touch needs --input or --autoplay");
    // Makes headless runs repeatable by default, while "--seed 7 --headless" keeps 7 in either
    // order. A windowed run without a seed takes one from the SDL tick count.
    if (o.headless && !o.seed) o.seed = 1;
    return o;
}

}  // namespace App
