// Damaged sprite sheets, rich texts and UI scripts give an error or a value, never a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScript.h"
#include "tests/fixtures/Mutate.h"

using namespace Engine;

namespace {

using UIFuzzTest = UITest::UIFixture;

// Each round writes its sheet under a new name, so no result can come from a sheet loaded in an
// earlier round.
TEST_F(UIFuzzTest, DamagedSpriteSheetsNeverCrash) {
    auto dir = std::filesystem::temp_directory_path() / ("br_uifuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sheets");
    Resources::SetDataRoot(dir.string());
    const std::string base = R"({"sprites":["Atlases/ui/a","Atlases/ui/b","Missing/c"]})";
    Fixture::Mutator mutate(Fixture::kJsonAlphabet);
    Log::SetEnabled(false);
    int loaded = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string name = "Sheets/s" + std::to_string(i);
        std::ofstream(dir / (name + ".json")) << mutate(base);
        if (auto sheet = TextSpriteSheet::Load(name)) {
            ++loaded;
            // The base sheet has three sprites, 0 to 2, so -1 and 3 ask for one just outside each
            // end.
            for (int n = -1; n < 4; ++n) sheet->Get(n);
        }
    }
    Log::SetEnabled(true);
    // With an error code remove_all reports a failure instead of throwing, so a failed clean-up
    // does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // If every damaged sheet were refused, Get would never have run and the loop would prove
    // little.
    EXPECT_GT(loaded, 0);
}

TEST_F(UIFuzzTest, DamagedRichTextsParseAndLayOut) {
    const std::string base =
        "Hi <color=#FF000080>red <b>bold</b></color> <sprite=2> and <sprite index=1>"
        "<br>next <color=green>line</color> 1 < 2";
    Fixture::Mutator mutate("<>/=#bcolrspiteindx0129AF \"'\n");
    auto* rt = Rect("Label", {0, 0}, {200, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->font = Asset<Font>("");
    Log::SetEnabled(false);
    for (int i = 0; i < 3000; ++i) {
        std::string s = mutate(base);
        size_t shown = 0;
        for (auto& run : RichText::Parse(s, Color::White(), i % 2 == 0)) shown += run.text.size();
        // Parsing may drop or shorten text but never add to it: "<br>" is four characters and
        // becomes one newline.
        EXPECT_LE(shown, s.size());
        text->SetText(s);
        text->Layout();
    }
    Log::SetEnabled(true);
}

TEST_F(UIFuzzTest, DamagedUIScriptsParseOrReportTheLine) {
    const std::string base = "# menu\n0.5 click qz_PlayBtn\n1 dump\n1.5 key Escape\n2 click Back\n";
    Fixture::Mutator mutate("0123456789.-e +#\n\tclickeydumpEsa\r");
    int parsed = 0;
    for (int i = 0; i < 3000; ++i) {
        UIScript script;
        std::string error;
        if (script.Parse(mutate(base), "s.txt", &error))
            ++parsed;
        else
            EXPECT_EQ(error.rfind("s.txt:", 0), 0u) << error;
    }
    // Some scripts must still parse, or only the error path would have been tried.
    EXPECT_GT(parsed, 0);
}

}  // namespace
