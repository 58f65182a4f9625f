// levelc: compiles level sources into the map templates of the packaged data.
// levelc --pieces FILE --templates DIR --tempo FILE --out DIR SOURCE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "LevelSource.h"

namespace {

// Returns false only when the file cannot be opened; an empty file gives an empty string and true.
// Binary mode keeps line endings as they are on disk.
bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// The height of a character of normal size: the lowest gap one can pass through.
constexpr float kCharacterHeight = 1;

// Exit code 2 marks a bad command line, as against 1 for sources or files that fail.
int Usage() {
    std::cerr << "usage: levelc --pieces FILE --templates DIR --tempo FILE --out DIR SOURCE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string piecesFile, templates, tempoFile, outDir;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after an option and moves i past it, so the loop does not read the
        // value as a source. False when the option is the last argument.
        auto next = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        if (a == "--pieces") {
            if (!next(piecesFile)) return Usage();
        } else if (a == "--templates") {
            if (!next(templates)) return Usage();
        } else if (a == "--tempo") {
            if (!next(tempoFile)) return Usage();
        } else if (a == "--out") {
            if (!next(outDir)) return Usage();
        } else if (!a.empty() && a[0] == '-') {
            // Other words with a leading dash are refused, so a mistyped option does not end up
            // among the sources.
            return Usage();
        } else {
            sources.push_back(a);
        }
    }
    if (piecesFile.empty() || templates.empty() || tempoFile.empty() || outDir.empty() ||
        sources.empty())
        return Usage();

    std::vector<LevelC::Diagnostic> diags;
    std::string piecesText, tempoText;
    // Both files are tried before anything stops, so one run reports both if both are unreadable.
    if (!ReadAll(piecesFile, piecesText)) diags.push_back({piecesFile, 0, "cannot read the file"});
    if (!ReadAll(tempoFile, tempoText)) diags.push_back({tempoFile, 0, "cannot read the file"});
    LevelC::PieceTable pieces;
    if (diags.empty()) LevelC::LoadPieces(piecesText, piecesFile, templates, pieces, diags);

    std::vector<LevelC::Level> levels;
    std::map<int, std::string> sourceOfLevel;
    if (diags.empty()) {
        for (auto& src : sources) {
            std::string text;
            if (!ReadAll(src, text)) {
                diags.push_back({src, 0, "cannot read the file"});
                // A source that fails is skipped and the rest still compile, so one run gathers
                // the errors of several sources.
                continue;
            }
            LevelC::Level level;
            if (!LevelC::CompileLevel(text, src, pieces, tempoText, level, diags)) continue;
            // Two sources of one level would write the same map, the later one silently.
            auto [it, added] = sourceOfLevel.emplace(level.id, src);
            // emplace keeps the first entry when the id is taken, so it->second names the earlier
            // source in the message.
            if (!added) {
                diags.push_back(
                    {src, 0,
                     "level " + std::to_string(level.id) + " is also defined in " + it->second});
                continue;
            }
            // Warnings are printed directly and stay out of diags, so they do not stop the maps
            // from being written. This has to come before the level is moved into the list.
            for (auto& w : LevelC::FindLowGaps(level, src, kCharacterHeight))
                std::cerr << "warning: " << w.Text() << "\n";
            levels.push_back(std::move(level));
        }
    }
    for (auto& d : diags) std::cerr << d.Text() << "\n";
    // A single diagnostic stops the run here, before any output, so maps are written only when
    // each source has compiled.
    if (!diags.empty()) return 1;

    std::error_code ec;
    std::filesystem::create_directories(outDir + "/Maps", ec);
    for (auto& level : levels) {
        std::string path = outDir + "/Maps/Map_" + std::to_string(level.id) + ".json";
        // The text goes to a .tmp name first and takes the final name by rename, so a run cut off
        // while writing leaves an earlier map as it was. The inner block closes the stream before
        // the rename.
        std::string tmp = path + ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f << LevelC::MapJson(level);
            if (!f) {
                std::cerr << path << ": cannot write the map\n";
                return 1;
            }
        }
        std::filesystem::rename(tmp, path, ec);
        if (ec) {
            std::cerr << path << ": cannot write the map\n";
            // Maps renamed in earlier rounds of the loop stay in place.
            return 1;
        }
        std::printf("levelc: %s -> Maps/Map_%d (%zu objects, ends at x %.2f)\n",
                    level.title.c_str(), level.id, level.placements.size(), level.EndX());
    }
    return 0;
}
