// Checks the files the build wrote into the packaged data against their scores.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "Dsp.h"
#include "Loudness.h"
#include "Mp3Decoder.h"
#include "Mp3Encoder.h"
#include "Mp3Info.h"
#include "Renderer.h"
#include "ScoreParser.h"

namespace MusicGen {
namespace {

namespace fs = std::filesystem;

// Compares what the build left on disk with the scores it was made from. The scores are loaded
// again here and serve as the reference for the tempo file, the beat grid in the menu scene, and
// the length and loudness of the MP3s. LevelScores gives the level scores in order, while
// BuiltFiles pairs each clip and level track with its score and Mp3Of finds its audio. The last
// two tests need no packaged audio: one encodes buffers in memory, the other runs the command on a
// broken score.
const fs::path kScores = MUSICGEN_SCORES;

// The level tracks in level order, each named by its level's title.
const std::vector<std::string> kTitles = {
    "First Pulse",   "Neon Steps",   "Bassline Rise", "Skyward Drift", "Gravity Hop",
    "Circuit Run",   "Night Orbit",  "Prism Rush",    "Echo Chamber",  "Static Bloom",
    "Voltage",       "Hyper Lane",   "Stardust Jam",  "Lunar Switch",  "Overdrive",
    "Glass Tempest", "Quantum Beat", "Iron Cascade",  "Aurora Break",  "Final Frequency",
    "Zenith"};

// The position in the result is the level's index, so the score files' names must sort in level
// order.
std::vector<Score> LevelScores() {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(kScores / "levels")) {
        if (entry.path().extension() == ".score") paths.push_back(entry.path());
    }
    // A directory iterator gives entries in no fixed order, and the tests compare by index.
    std::sort(paths.begin(), paths.end());
    std::vector<Score> scores;
    for (const auto& p : paths) scores.push_back(LoadScore(p.string()));
    return scores;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(LevelScores, AreTheLevelsInOrderWithTheirOwnTempoAndLength) {
    const std::vector<Score> scores = LevelScores();
    // Must stop the test on a mismatch, as the loops below index both lists by the same number.
    ASSERT_EQ(scores.size(), kTitles.size());
    std::set<double> tempos;
    for (size_t i = 0; i < scores.size(); ++i) {
        const Score& s = scores[i];
        EXPECT_EQ(s.title, kTitles[i]);
        EXPECT_GE(s.bpm, 120.0) << s.title;
        EXPECT_LE(s.bpm, 180.0) << s.title;
        EXPECT_GE(s.Duration(), 60.0) << s.title;
        EXPECT_LE(s.Duration(), 110.0) << s.title;
        EXPECT_FALSE(s.loop) << s.title;
        tempos.insert(s.bpm);
    }
    // A set drops duplicates, so equal sizes mean no two levels share a tempo.
    EXPECT_EQ(tempos.size(), scores.size());
    // Later levels are faster on the whole: the last third beats the first third.
    double early = 0.0, late = 0.0;
    // Seven is a third of the 21 levels: this sums scores 0 to 6 and, counting back from the end,
    // 20 to 14.
    for (size_t i = 0; i < 7; ++i) {
        early += scores[i].bpm;
        late += scores[scores.size() - 1 - i].bpm;
    }
    // On average the last seven must be more than 15 bpm faster. If the first seven averaged 130,
    // their sum would be 910 and the last seven would have to exceed 1015.
    EXPECT_GT(late, early + 7 * 15.0);
}

TEST(TempoFile, MatchesTheScores) {
    std::ifstream in(fs::path(BR_BUILD_DIR) / "generated" / "music_tempo.json");
    ASSERT_TRUE(in) << "the build writes generated/music_tempo.json";
    const nlohmann::json json = nlohmann::json::parse(in);
    const std::vector<Score> scores = LevelScores();
    // at() throws if "levels" is missing; it has to come before the [] below, which on a const
    // object requires the key to exist.
    ASSERT_EQ(json.at("levels").size(), scores.size());
    for (size_t i = 0; i < scores.size(); ++i) {
        const auto& level = json["levels"][i];
        EXPECT_EQ(level.at("title").get<std::string>(), scores[i].title);
        EXPECT_DOUBLE_EQ(level.at("bpm").get<double>(), scores[i].bpm);
        EXPECT_NEAR(level.at("firstBeat").get<double>(), scores[i].firstBeat, 1e-5);
        EXPECT_NEAR(level.at("duration").get<double>(), scores[i].Duration(), 1e-3);
    }
}

// Every file the build writes, with the score it comes from.
struct BuiltFile {
    // Also the name of the MP3 without its extension; for a level it is the score's title, not the
    // score's file name.
    std::string name;
    fs::path score;
    bool music;  // played on the music source, not an effect
};

std::vector<BuiltFile> BuiltFiles() {
    std::vector<BuiltFile> files;
    // Clips are listed by hand, so a new one must be added here and in the count of 28 below,
    // while level scores are picked up from their folder.
    for (const char* clip : {"quitSound", "playSound", "endStart", "explode", "menuLoop",
                             "LullwickMe", "calibrationClick"}) {
        const std::string name = clip;
        files.push_back({name, kScores / "clips" / (name + ".score"),
                         name == "menuLoop" || name == "LullwickMe"});
    }
    for (const auto& entry : fs::directory_iterator(kScores / "levels")) {
        const fs::path& p = entry.path();
        if (p.extension() == ".score") files.push_back({LoadScore(p.string()).title, p, true});
    }
    return files;
}

fs::path Mp3Of(const BuiltFile& f) {
    return fs::path(BR_PACKAGED_DATA) / "audios" / (f.name + ".mp3");
}

// The audio sync panel times taps against the beat grid written in the menu scene; the
// click track must sound exactly there: loud at each beat, quiet halfway between.
TEST(MusicFiles, TheCalibrationClickSoundsOnThePanelsBeatGrid) {
    const Score score = LoadScore((kScores / "clips" / "calibrationClick.score").string());
    std::ifstream sceneFile(kScores / ".." / "files" / "Scenes" / "MainMenu.json");
    // With exceptions off, a missing or malformed scene gives a discarded value, which the next
    // line catches.
    const auto scene = nlohmann::json::parse(sceneFile, nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    nlohmann::json panel;
    // Walks arrays and objects to any depth. It is a std::function because a lambda cannot call
    // itself by name; if several objects match, the last one visited is kept.
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& j) {
        if (j.is_object() && j.value("type", "") == "CalibrationControl") panel = j;
        if (j.is_structured())
            for (const auto& v : j) find(v);
    };
    find(scene);
    ASSERT_TRUE(panel.is_object());
    EXPECT_DOUBLE_EQ(panel["bpm"].get<double>(), score.bpm);
    EXPECT_DOUBLE_EQ(panel["firstBeat"].get<double>(), score.firstBeat);
    EXPECT_EQ(panel["beatCount"].get<int>(), score.Bars() * score.beatsPerBar);

    const StereoBuffer sound =
        DecodeMp3(ReadBytes(fs::path(BR_PACKAGED_DATA) / "audios" / "calibrationClick.mp3"));
    // Root mean square of the left channel over a window. The end is cut to the sound's length,
    // and a window wholly past it gives 0 instead of dividing by zero.
    auto rms = [&](double from, double seconds) {
        const size_t a = static_cast<size_t>(from * kSampleRate);
        const size_t b = std::min(sound.Frames(), a + static_cast<size_t>(seconds * kSampleRate));
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += sound.left[i] * sound.left[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    };
    const double beat = 60.0 / score.bpm;
    for (int i = 0; i < panel["beatCount"].get<int>(); ++i) {
        const double at = score.firstBeat + i * beat;
        // Ten times the level is 20 dB. The comparison is strict, so silence on the beat fails
        // even against silence. The window before the beat runs from 25 to 5 ms ahead of it and is
        // skipped for a beat in the first 30 ms, where its start could be negative and not fit a
        // size_t.
        EXPECT_GT(rms(at, 0.02), 10 * rms(at + beat / 2, 0.02)) << "beat " << i;
        // Nothing sounds just before the beat: the click starts on it.
        if (at >= 0.03) EXPECT_GT(rms(at, 0.02), 10 * rms(at - 0.025, 0.02)) << "beat " << i;
    }
}

TEST(MusicFiles, EveryClipAndLevelTrackIsAnMp3OfItsScoresLength) {
    const std::vector<BuiltFile> files = BuiltFiles();
    // Seven clips and 21 levels.
    ASSERT_EQ(files.size(), 28u);
    uintmax_t total = 0;
    for (const BuiltFile& f : files) {
        const fs::path mp3 = Mp3Of(f);
        ASSERT_TRUE(fs::exists(mp3)) << mp3;
        total += fs::file_size(mp3);
        const auto info = ReadMp3Info(ReadBytes(mp3));
        ASSERT_TRUE(info) << mp3;
        EXPECT_EQ(info->sampleRate, 44100) << f.name;
        EXPECT_EQ(info->channels, 2) << f.name;
        EXPECT_GE(info->kbps, 128) << f.name;
        EXPECT_TRUE(info->gapless) << f.name;
        // One millisecond is about 44 samples, far less than an MP3 frame of 1152, so the length
        // has to come from the gapless data and not from a count of whole frames.
        EXPECT_NEAR(info->Seconds(), LoadScore(f.score.string()).Duration(), 0.001) << f.name;
    }
    EXPECT_LT(total, 40u * 1024 * 1024);
}

TEST(MusicFiles, PlayAtOneLoudnessWithHeadroomAndEffectsSitOverTheMusic) {
    // Decoded as the game hears them: the music at -14 LUFS, the effects at the level their
    // scores ask for, a little over or under the music; nothing above -1 dBTP.
    std::string table;
    for (const BuiltFile& f : BuiltFiles()) {
        const StereoBuffer pcm = DecodeMp3(ReadBytes(Mp3Of(f)));
        const double lufs = IntegratedLoudness(pcm, kSampleRate);
        const double peakDb = ToDb(TruePeak(pcm));
        char line[120];
        std::snprintf(line, sizeof line, "%-16s %7.2f LUFS %6.2f dBTP\n", f.name.c_str(), lufs,
                      peakDb);
        table += line;
        // Music is held to a fixed -14, whatever its score says. An effect must meet its score's
        // own loudness and also lie between -16.5 and -12, so a score asking for -20 would fail
        // even if it were rendered exactly.
        if (f.music) {
            EXPECT_NEAR(lufs, -14.0, 1.0) << f.name;
        } else {
            EXPECT_NEAR(lufs, LoadScore(f.score.string()).loudness, 1.0) << f.name;
            EXPECT_GE(lufs, -14.0 - 2.5) << f.name;
            EXPECT_LE(lufs, -14.0 + 2.0) << f.name;
        }
        EXPECT_LE(peakDb, -1.0) << f.name;
    }
    std::printf("%s", table.c_str());
}

TEST(Mp3Encoder, KeepsTheExactLengthInItsHeader) {
    // None of these is a multiple of the 1152 samples in a frame, and 1000 does not even fill one,
    // so the encoder has to pad and the header must record how much is real.
    for (size_t frames : {size_t(1000), size_t(44100), size_t(100000)}) {
        StereoBuffer pcm(frames);
        for (size_t i = 0; i < frames; ++i) {
            pcm.left[i] = 0.5f * std::sin(0.05f * float(i));
            pcm.right[i] = -pcm.left[i];
        }
        const auto info = ReadMp3Info(EncodeMp3(pcm, 160));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->kbps, 160);
        EXPECT_NEAR(info->Seconds() * 44100.0, double(frames), 0.5) << frames;
    }
    EXPECT_FALSE(ReadMp3Info({'n', 'o', 't', ' ', 'm', 'p', '3'}));
}

TEST(MusicgenCommand, FailsOnABadScoreWithItsLineAndWritesNothing) {
    const fs::path dir = fs::temp_directory_path() / "musicgen-bad-score";
    fs::create_directories(dir);
    const fs::path score = dir / "broken.score";
    const fs::path out = dir / "broken.mp3";
    // The folder's name is the same on each run, so an MP3 left from an earlier one would make the
    // check at the end fail.
    fs::remove(out);
    // The kazoo line is the fifth, which the expected message names. The temporary stream closes
    // at the end of the statement, so the text is on disk before the command runs.
    std::ofstream(score) << "title Broken\nbpm 130\nfirstBeat 0\npattern a 1\n"
                            "  kazoo x... x... x... x...\nend\narrange\n  s 1 a\nend\n";
    // The quotes keep paths with spaces whole, and 2>&1 is needed because popen reads standard
    // output alone.
    const std::string command = std::string("\"") + MUSICGEN_BINARY + "\" render \"" +
                                score.string() + "\" \"" + out.string() + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // The output is read to its end first, so the command cannot block on a full pipe. The status
    // is the raw wait status, which is enough to tell zero from failure.
    const int status = pclose(pipe);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find(score.string() + ":5: unknown instrument 'kazoo'"), std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out.string() + ".part"));
}

}  // namespace
}  // namespace MusicGen
