// A player picks the fifth ship and a colour pair in the character select through the
// command line's interface script; the next start plays level 1 in those colours.
#include <SDL.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "PlayHarness.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace {

using Play::PlayTest;
using Play::ReadAll;

class CharacterChoice : public PlayTest {
protected:
    // The packaged data, with at least five ships in the configuration so that the
    // fifth can be picked whatever the shipped count.
    std::filesystem::path Data() {
        const std::filesystem::path packaged = BR_PACKAGED_DATA;
        const auto data = dir / "data";
        namespace fs = std::filesystem;
        Play::CopyPackagedData(data);
        fs::remove(data / "Datas" / "CharacterConfig.json");
        auto config = nlohmann::json::parse(ReadAll(packaged / "Datas" / "CharacterConfig.json"));
        for (auto& g : config["characterGroups"])
            if (g["id"] == 1 && g["length"].get<int>() < 5) g["length"] = 5;
        palette = config["colors"];
        std::ofstream(data / "Datas" / "CharacterConfig.json") << config.dump();
        return data;
    }
    // Pixels of the screenshot close to the hue of `hex` and bright.
    int PixelsLike(const std::string& file, const std::string& hex) {
        const int want[3] = {std::stoi(hex.substr(0, 2), nullptr, 16),
                             std::stoi(hex.substr(2, 2), nullptr, 16),
                             std::stoi(hex.substr(4, 2), nullptr, 16)};
        Engine::Resources::SetDataRoot(dir.string());
        auto shot = Engine::Texture::LoadPng(file);
        if (!shot || !shot->surface()) return -1;
        SDL_Surface* s = shot->surface();
        int n = 0;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const unsigned char* p = row + 4 * x;
                bool like = true;
                for (int c = 0; c < 3; ++c) like = like && (want[c] > 128 ? p[c] > 150 : p[c] < 60);
                n += like;
            }
        }
        return n;
    }
    nlohmann::json palette;
};

TEST_F(CharacterChoice, TheFifthShipAndAColourPairChosenInTheMenuAreWornInLevelOne) {
    const auto data = Data().string();
    // Magenta and green: level 1 has neither.
    const int color1 = 10, color2 = 4;
    const std::string hex1 = palette[color1], hex2 = palette[color2];
    ASSERT_EQ(hex1, "ff00ff");
    const std::string ui =
        WriteFile("choose.txt",
                  "1.0 click qz_CharacterBtn\n2.5 click ship (group)\n"
                  "3.0 click currentGroupId: 1 => page: 0 => id: 4 => ship5\n"
                  "3.5 click paintBtn\n4.5 click color: " +
                      std::to_string(color1) + " vs " + hex1 +
                      "\n5.0 click color2Btn\n5.2 click color: " + std::to_string(color2) + " vs " +
                      hex2 + "\n5.5 click exitBtn\n6.5 click closeBtn\n");
    auto r = Game({"--data", data, "--ui", ui, "--seconds", "8.5"}, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.Field("scene"), "MainMenu");
    const std::string errors = ReadAll(dir / "stderr.txt") + r.out;
    EXPECT_EQ(errors.find("click not done"), std::string::npos) << errors;
    auto store = nlohmann::json::parse(ReadAll(saveDir / "settings.json"), nullptr, false);
    ASSERT_TRUE(store.is_object());
    auto chosen = nlohmann::json::parse(store["CHARACTER"].get<std::string>());
    EXPECT_EQ(chosen["_characters"][1]["currentId"], 4);
    EXPECT_EQ(chosen["currentColor1"], color1);
    EXPECT_EQ(chosen["currentColor2"], color2);

    // The next start, straight into level 1: the cube stands in the chosen colours.
    const std::string shot = (dir / "shot.png").string();
    r = Game({"--data", data, "--level", "1", "--screenshot", shot + "@0.4", "--seconds", "0.5"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const int chosenPixels = PixelsLike("shot.png", hex1);
    const int greenPixels = PixelsLike("shot.png", hex2);
    // The same start on a fresh save, in the default colours.
    const std::string plain = (dir / "plain.png").string();
    r = Game({"--data", data, "--level", "1", "--screenshot", plain + "@0.4", "--seconds", "0.5"},
             true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const int plainPixels = PixelsLike("plain.png", hex1);
    EXPECT_GT(chosenPixels, 300) << "the cube's colour 1";
    EXPECT_GT(greenPixels, 30) << "the cube's colour 2";
    EXPECT_LT(plainPixels * 10, chosenPixels) << plainPixels << " magenta pixels by default";
}

}  // namespace
