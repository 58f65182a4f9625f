// Renders the game's music and sound effects from their scores.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Loudness.h"
#include "Mp3Decoder.h"
#include "Mp3Encoder.h"
#include "Renderer.h"
#include "ScoreParser.h"
#include "SpectrumImage.h"
#include "TempoFile.h"

namespace {

// Returns 2 so that a script can tell a wrong command line from a failure while working, which
// ends in 1 by way of main.
int Usage() {
    std::fprintf(stderr,
                 "usage: musicgen render SCORE OUT.mp3 [--kbps N] [--png OUT.png]\n"
                 "       musicgen tempo OUT.json LEVEL_SCORE...\n"
                 "       musicgen check SCORE...\n"
                 "       musicgen measure FILE.mp3...\n");
    return 2;
}

// Picks the command from args[0] and returns the process's exit status; failures inside a command
// leave as exceptions for main to report.
int Run(const std::vector<std::string>& args) {
    using namespace MusicGen;
    // Every command takes at least one operand, so args[0] and args[1] exist from here on.
    if (args.size() < 2) return Usage();
    const std::string& command = args[0];
    if (command == "render") {
        // Options come in pairs; a lone trailing one is a mistake, not something to skip.
        if (args.size() < 3 || (args.size() - 3) % 2 != 0) return Usage();
        int kbps = 128;
        std::string png;
        // With seven arguments i takes 3 and 5, the names of two pairs; an option given twice
        // keeps its last value.
        for (size_t i = 3; i + 1 < args.size(); i += 2) {
            if (args[i] == "--kbps") {
                kbps = std::stoi(args[i + 1]);
            } else if (args[i] == "--png") {
                png = args[i + 1];
            } else {
                return Usage();
            }
        }
        const Score score = LoadScore(args[1]);
        const StereoBuffer pcm = Render(score);
        // The MP3 is written before the picture is made, so a failure there leaves the MP3 in
        // place.
        WriteFileAtomically(args[2], EncodeMastered(pcm, kbps, score.loudness, kFileCeiling));
        if (!png.empty()) WriteFileAtomically(png, SpectrumPng(pcm, 1200));
        return 0;
    }
    if (command == "tempo") {
        std::vector<Score> levels;
        // Scores start at 2 because args[1] is the output; all are loaded before it is written.
        for (size_t i = 2; i < args.size(); ++i) levels.push_back(LoadScore(args[i]));
        const std::string json = TempoJson(levels);
        WriteFileAtomically(args[1], std::vector<std::uint8_t>(json.begin(), json.end()));
        return 0;
    }
    if (command == "measure") {
        // One line per file: integrated loudness and true peak of the decoded audio.
        for (size_t i = 1; i < args.size(); ++i) {
            std::ifstream in(args[i], std::ios::binary);
            if (!in) throw std::runtime_error("cannot read " + args[i]);
            // Stream buffer iterators take every byte as it is, where formatted reading would skip
            // whitespace.
            const StereoBuffer pcm =
                DecodeMp3(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
            std::printf("%7.2f LUFS %6.2f dBTP  %s\n", IntegratedLoudness(pcm, kSampleRate),
                        ToDb(TruePeak(pcm)), args[i].c_str());
        }
        return 0;
    }
    if (command == "check") {
        // The loaded score is dropped: loading without an exception is the check, and the first
        // one thrown ends the loop.
        for (size_t i = 1; i < args.size(); ++i) LoadScore(args[i]);
        return 0;
    }
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
