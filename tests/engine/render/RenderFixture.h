/*
 * Gives each test its own temporary data folder and a 160 x 90 headless platform, and removes both
 * afterwards. Write adds data files to that folder, which Resources reads from. Frame advances the
 * World, saves a screenshot into the same folder and loads it back as a Shot, whose pixels a test
 * compares through Near. SetUp must have run before the helpers are used, since they need the
 * folder, and Frame needs the platform as well.
 */
#pragma once
// A headless drawing target and a small data folder with a white atlas, for tests
// that draw a frame and probe its pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kW = 160, kH = 90;
    std::filesystem::path dir;

    void SetUp() override {
        Engine::World::Get().Reset();
        // The process id and test name keep tests that run in parallel processes out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("br_render_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "Atlases");
        // 16 x 8: "white" is the left 8 x 8, "half" the right one with only its left half lit.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<Uint32*>(s->pixels);
        // The pitch is in bytes, so a quarter of it is the row length in pixels. Columns 0 to 11
        // are lit: all of "white" and the first four of "half".
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) px[y * (s->pitch / 4) + x] = (x < 12) ? 0xFFFFFFFFu : 0u;
        IMG_SavePNG(s, (dir / "Atlases/test.png").c_str());
        SDL_FreeSurface(s);
        Write("Atlases/test.json",
              R"({"image":"test.png","regions":{"white":{"x":0,"y":0,"w":8,"h":8,"ppu":8},)"
              R"("half":{"x":8,"y":0,"w":8,"h":8,"ppu":8}}})");
        Engine::Resources::SetDataRoot(dir.string());
        Engine::Platform::Options o;
        o.headless = true;
        o.width = kW;
        o.height = kH;
        std::string error;
        // A failure here skips the test body, but TearDown still runs and removes the folder.
        ASSERT_TRUE(Engine::Platform::Init(o, &error)) << error;
    }
    void TearDown() override {
        Engine::World::Get().Reset();
        Engine::Platform::Shutdown();
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // loader opens it. An existing file is replaced.
        std::ofstream(dir / rel) << text;
    }
    // A camera of size 5 at the origin looking at the xy plane (1 unit = 9 pixels).
    Engine::Camera* MakeCamera(Engine::Color bg = {0, 0, 0, 1}) {
        auto* o = Engine::World::Get().CreateObject("Camera");
        o->tag = "MainCamera";
        auto* c = o->AddComponent<Engine::Camera>();
        // The size is half the view's height: 90 pixels over 10 units gives 9 pixels per unit.
        c->orthographicSize = 5;
        c->backgroundColor = bg;
        return c;
    }
    // Draws the World's current frame and reads it back; pixels are RGBA.
    struct Shot {
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        // Row 0 is the top of the picture. x must be below w and y below h.
        Engine::Color At(int x, int y) const {
            const unsigned char* p = &px[static_cast<size_t>((y * w + x) * 4)];
            return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        }
    };
    Shot Frame() {
        // Each shot moves the World on by 1/60 s, so two shots in one test show different moments.
        Engine::World::Get().Frame(1.0 / 60);
        std::string file = (dir / "shot.png").string();
        std::string error;
        // An ASSERT can't be used here because the function returns a value; a picture that fails
        // to load gives an empty Shot.
        EXPECT_TRUE(Engine::Platform::Screenshot(file, &error)) << error;
        Shot shot;
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (!raw) return shot;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        shot.w = s->w;
        shot.h = s->h;
        shot.px.resize(static_cast<size_t>(s->w * s->h * 4));
        // Rows are copied one at a time because a surface may pad them, while Shot packs them
        // tightly.
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&shot.px[static_cast<size_t>(y * s->w * 4)],
                        static_cast<unsigned char*>(s->pixels) + y * s->pitch,
                        static_cast<size_t>(s->w * 4));
        SDL_FreeSurface(s);
        return shot;
    }
};

// Channels within 0.05.
inline bool Near(Engine::Color a, Engine::Color b) {
    // Alpha is not compared. The tolerance lets a channel be off by up to 12 of 255 steps.
    return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f &&
           std::fabs(a.b - b.b) < 0.05f;
}
