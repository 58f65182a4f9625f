// artgen: draws the atlases of the game from the sources in data/art.
//   artgen build OUT_DIR SOURCE.art...   writes OUT_DIR/<atlas>.png and .json per source
//   artgen --sheet OUT.png SOURCE.art... writes a contact sheet of every atlas
//   artgen --designs OUT.png CHARACTERS.art FILES_DIR
//                                        writes every selectable character design, worn
//                                        by its skeleton, in a few colour sets
//   artgen --icon OUT_DIR NAME SOURCE.art DESIGN SIZE...
//                                        writes OUT_DIR/<S>x<S>/apps/NAME.png per size
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ArtSource.h"
#include "Atlas.h"
#include "DesignSheet.h"
#include "Icon.h"

namespace {

// The result is passed on as the exit status: 2 marks a wrong command line, 1 a failure during the
// work.
int Usage() {
    std::fprintf(stderr,
                 "usage: artgen build OUT_DIR SOURCE.art...\n"
                 "       artgen --sheet OUT.png SOURCE.art...\n"
                 "       artgen --designs OUT.png CHARACTERS.art FILES_DIR\n"
                 "       artgen --icon OUT_DIR NAME SOURCE.art DESIGN SIZE...\n");
    return 2;
}

// The icon theme's layout: one folder per size.
int WriteIcons(int argc, char** argv) {
    // Six arguments after the program name are the least: the mode, OUT_DIR, NAME, the source,
    // DESIGN and one size. Further sizes follow from argv[6] on.
    if (argc < 7) return Usage();
    std::filesystem::path dir = argv[2];
    std::string name = argv[3], design = argv[5], error;
    ArtGen::AtlasSource source;
    if (!ArtGen::LoadAtlasSource(argv[4], source, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (int i = 6; i < argc; ++i) {
        // Text that does not start with a number becomes 0, which DrawIcon refuses. Icons written
        // for earlier sizes stay on disk when a later one fails.
        int size = std::atoi(argv[i]);
        ArtGen::Image icon;
        if (!ArtGen::DrawIcon(source, design, size, icon, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path out = dir / folder / "apps";
        std::error_code ec;
        // The error code form does not throw on a file system error. `ec` is not read: if the
        // folder cannot be made, the write below fails and reports it.
        std::filesystem::create_directories(out, ec);
        if (!ArtGen::WritePng(icon, (out / (name + ".png")).string(), &error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

int WriteDesigns(int argc, char** argv) {
    if (argc != 5) return Usage();
    ArtGen::AtlasSource source;
    ArtGen::Atlas atlas;
    ArtGen::Image sheet;
    std::string error;
    // Each step fills what the next one reads, and the first failure stops the chain with its
    // message in `error`. The PNG is written last, so an earlier failure leaves the output file
    // alone.
    if (!ArtGen::LoadAtlasSource(argv[3], source, error) ||
        !ArtGen::BuildAtlas(source, atlas, error) ||
        !ArtGen::DesignSheet(atlas, argv[4], sheet, error) ||
        !ArtGen::WritePng(sheet, argv[2], &error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // These two modes count their own arguments, so they are picked out before the general check
    // below.
    if (argc > 1 && std::string(argv[1]) == "--icon") return WriteIcons(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--designs") return WriteDesigns(argc, argv);
    if (argc < 4) return Usage();
    std::string mode = argv[1], target = argv[2];
    if (mode != "build" && mode != "--sheet") return Usage();
    // Every source is loaded and built before anything is written, so an error in the last one
    // still leaves the output untouched.
    std::vector<ArtGen::Atlas> atlases;
    for (int i = 3; i < argc; ++i) {
        ArtGen::AtlasSource source;
        std::string error;
        if (!ArtGen::LoadAtlasSource(argv[i], source, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // The file name without folder and extension: "data/art/ui.art" must declare an atlas
        // named "ui".
        std::string stem = std::filesystem::path(argv[i]).stem().string();
        if (source.name != stem) {
            std::fprintf(stderr, "%s:1: atlas '%s' must be named after its file ('%s')\n", argv[i],
                         source.name.c_str(), stem.c_str());
            return 1;
        }
        ArtGen::Atlas atlas;
        if (!ArtGen::BuildAtlas(source, atlas, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        atlases.push_back(std::move(atlas));
    }
    std::string error;
    if (mode == "build") {
        // Writes one atlas after another, so those before a failed one remain in the target
        // folder.
        for (const auto& atlas : atlases) {
            if (!ArtGen::WriteAtlas(atlas, target, error)) {
                std::fprintf(stderr, "artgen: %s\n", error.c_str());
                return 1;
            }
        }
        return 0;
    }
    // Unlike build, this mode combines all the atlases into one picture, and `target` is a file
    // rather than a folder.
    if (!ArtGen::WritePng(ArtGen::ContactSheet(atlases), target, &error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
