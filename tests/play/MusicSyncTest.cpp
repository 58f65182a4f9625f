// The music stays on the run on every attempt. The game runs headless with its sound
// written to a file by SDL's disk driver; the track's position in that recording is found
// by matching it against the decoded track, and compared with the run's time from the
// trace.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "PlayHarness.h"

using Play::PlayTest;

namespace {

constexpr int kRate = 44100;
// Where a level's beats expect the track to be when the run starts.
constexpr double kLead = 0.5;

using Mono = std::vector<float>;

Mono MonoOf(const int16_t* s, size_t frames) {
    Mono m(frames);
    for (size_t i = 0; i < frames; ++i) m[i] = (s[2 * i] + s[2 * i + 1]) / 65536.0f;
    return m;
}

// The decoded track, 16-bit stereo at the game's rate.
Mono Decode(const std::string& file) {
    Mono out;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return out;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) return out;
    if (Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1)) {
        out = MonoOf(reinterpret_cast<const int16_t*>(c->abuf), c->alen / 4);
        Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    return out;
}

// The mixer works in float: the recording is float stereo at the game's rate.
Mono ReadRecording(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    size_t frames = bytes.size() / (2 * sizeof(float));
    std::vector<float> s(2 * frames);
    std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
    Mono m(frames);
    for (size_t i = 0; i < frames; ++i) m[i] = (s[2 * i] + s[2 * i + 1]) / 2;
    return m;
}

// The track position (seconds) heard at recording sample `at`, searched within `range`
// seconds of `guess`: the best normalised match of a window of the recording.
std::optional<double> TrackPosition(const Mono& rec, size_t at, const Mono& track, double guess,
                                    double range) {
    const size_t n = 8192;
    if (at + n > rec.size()) return std::nullopt;
    double ee = 0;
    for (size_t i = 0; i < n; ++i) ee += double(rec[at + i]) * rec[at + i];
    if (ee < 1e-6) return std::nullopt;  // silence: nothing to match
    long lo = std::max(0L, std::lround((guess - range) * kRate));
    long hi = std::lround((guess + range) * kRate);
    double best = -2;
    long bestAt = -1;
    for (long p = lo; p <= hi && p + static_cast<long>(n) <= static_cast<long>(track.size()); ++p) {
        double cross = 0, tt = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = track[static_cast<size_t>(p) + i];
            cross += rec[at + i] * t;
            tt += t * t;
        }
        if (tt < 1e-9) continue;
        double score = cross / std::sqrt(ee * tt);
        if (score > best) {
            best = score;
            bestAt = p;
        }
    }
    if (bestAt < 0 || best < 0.6) return std::nullopt;
    return static_cast<double>(bestAt) / kRate;
}

std::vector<double> StartTimes(const std::string& trace) {
    std::ifstream in(trace);
    std::string line;
    std::vector<double> starts;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("event", "") == "start")
            starts.push_back(j.value("t", 0.0));
    }
    return starts;
}

// Runs with the sound recorded; restores the test's own audio driver afterwards.
class MusicSync : public PlayTest {
protected:
    Play::RunResult Recorded(std::vector<std::string> args) {
        std::string rec = (dir / "sound.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", rec.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);  // faster than real time; the game keeps pace
        trace = (dir / "t.jsonl").string();
        args.insert(args.end(), {"--trace", trace, "--frame-dt", "0.0041666667"});
        auto r = Game(args, true);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        recording = ReadRecording(rec);
        return r;
    }
    // How far the track heard `after` seconds into the attempt that started at game time
    // `start` is from the run, which had already run `runOffset` seconds there.
    std::optional<double> Offset(const Mono& track, double recordingStart, double start,
                                 double after, double runOffset = 0) {
        double heard = start + after;
        auto at = static_cast<size_t>(std::lround((heard - recordingStart) * kRate));
        double expected = kLead + runOffset + after;
        auto pos = TrackPosition(recording, at, track, expected, 0.6);
        if (!pos) return std::nullopt;
        return *pos - expected;
    }
    std::string trace;
    Mono recording;
};

std::string Audio(const std::string& name) {
    return std::string(BR_PACKAGED_DATA) + "/audios/" + name + ".mp3";
}

}  // namespace

TEST_F(MusicSync, TheTrackIsOnTheRunOnTheFirstAttemptAndAfterADeath) {
    auto track = Decode(Audio("First Pulse"));
    ASSERT_GT(track.size(), static_cast<size_t>(kRate * 10));
    auto r = Recorded({"--level", "1", "--seconds", "6.5"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_NE(r.Field("recordingStart"), "") << r.summary;
    double from = r.Number("recordingStart");
    auto starts = StartTimes(trace);
    ASSERT_GE(starts.size(), 2u) << "the first attempt and the one after its death";
    for (size_t i = 0; i < 2; ++i)
        for (double after : {0.1, 0.6}) {
            auto off = Offset(track, from, starts[i], after);
            ASSERT_TRUE(off) << "attempt " << i + 1 << ": the track is not heard " << after
                             << " s in";
            EXPECT_LT(std::fabs(*off), 0.010)
                << "attempt " << i + 1 << ", " << after << " s in: off by " << *off << " s";
        }
}

TEST_F(MusicSync, TheAudioOffsetPlaysTheTrackThatMuchAheadOfTheRun) {
    auto track = Decode(Audio("First Pulse"));
    ASSERT_GT(track.size(), static_cast<size_t>(kRate * 10));
    for (double ms : {150.0, -80.0}) {
        auto r = Recorded({"--level", "1", "--seconds", "3", "--audio-offset", std::to_string(ms)});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        auto starts = StartTimes(trace);
        ASSERT_GE(starts.size(), 1u);
        for (double after : {0.1, 0.6}) {
            auto off = Offset(track, r.Number("recordingStart"), starts[0], after);
            ASSERT_TRUE(off) << ms << " ms: the track is not heard " << after << " s in";
            EXPECT_NEAR(*off, ms / 1000, 0.010) << ms << " ms, " << after << " s in";
        }
    }
}

namespace {

// The run time of the first attempt at which the character was at x (a checkpoint's
// place): its step lines count from the first start.
double RunTimeAtX(const std::string& trace, double x) {
    std::ifstream in(trace);
    std::string line;
    double start = -1, best = -1, bestDistance = 1e9;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j.value("event", "") == "start") {
            if (start >= 0) break;
            start = j.value("t", 0.0);
        }
        if (start < 0 || !j.contains("step")) continue;
        double d = std::fabs(j.value("x", 0.0) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = j.value("t", 0.0) - start;
        }
    }
    return best;
}

double StartX(const std::string& trace, size_t n) {
    std::ifstream in(trace);
    std::string line;
    size_t seen = 0;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("event", "") == "start" && seen++ == n)
            return j.value("x", 0.0);
    }
    return 0;
}

}  // namespace

TEST_F(MusicSync, ThePracticeTrackIsOnTheRunAfterARespawnAtACheckpoint) {
    auto track = Decode(Audio("LullwickMe"));
    ASSERT_GT(track.size(), static_cast<size_t>(kRate * 10));
    std::string ui = WriteFile("checkpoint.txt", "2.184 key Z\n");
    auto r = Recorded({"--level", "1", "--practice", "--option", "Auto_Checkpoints=off", "--ui", ui,
                       "--seconds", "6.5"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    double from = r.Number("recordingStart");
    auto starts = StartTimes(trace);
    ASSERT_GE(starts.size(), 2u);
    double x = StartX(trace, 1);
    ASSERT_GT(x, 1.0) << "the respawn is at a checkpoint, not at the level start";
    double offsets[] = {0, RunTimeAtX(trace, x)};
    ASSERT_GT(offsets[1], 0.1);
    for (size_t i = 0; i < 2; ++i)
        for (double after : {0.1, 0.6}) {
            auto off = Offset(track, from, starts[i], after, offsets[i]);
            ASSERT_TRUE(off) << "attempt " << i + 1 << ": the track is not heard";
            EXPECT_LT(std::fabs(*off), 0.010)
                << "attempt " << i + 1 << ", " << after << " s in: off by " << *off << " s";
        }
}

TEST_F(MusicSync, PauseAndResumeKeepTheTrackOnTheRun) {
    auto track = Decode(Audio("First Pulse"));
    ASSERT_GT(track.size(), static_cast<size_t>(kRate * 10));
    // Paused for 120 frames of 1/240 s: real time runs on by exactly 0.5 s more than the
    // game's.
    // --seconds counts the paused half second too.
    std::string ui = WriteFile("pause.txt", "1.684 key Escape\n2.184 key Escape\n");
    auto r =
        Recorded({"--level", "1", "--ui", ui, "--option", "Auto_Retry=off", "--seconds", "3.583"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto starts = StartTimes(trace);
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_LT(starts[0], 1.6) << "the pause comes during the run";
    const double paused = 0.5;
    double from = r.Number("recordingStart") - paused;  // as if on the game's clock
    for (double after : {1.783 - starts[0], 2.583 - starts[0]}) {
        auto off = Offset(track, from, starts[0], after);
        ASSERT_TRUE(off) << "the track is not heard " << after << " s in";
        EXPECT_LT(std::fabs(*off), 0.010) << after << " s in: off by " << *off << " s";
    }
}
