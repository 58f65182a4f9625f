// Memory of a streamed music clip, and how many frames an effect fetch takes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioFetch.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/fixtures/audio/Mp3Fixture.h"

namespace {

size_t HeapInUse() { return mallinfo2().uordblks; }

// A 90-second track encoded like the game's music (44.1 kHz stereo, 128 kbit/s), loaded
// and playing: what it holds beyond its file size.
void BM_MusicClipMemory(benchmark::State& state) {
    static const auto bytes = AudioFixture::EncodeTone(90.0, 44100, 128, true);
    Engine::World::Get().Reset();
    auto* src = Engine::World::Get().CreateObject("Music")->AddComponent<Engine::AudioSource>();
    double extra = 0;
    for (auto _ : state) {
        size_t before = HeapInUse();
        auto copy = bytes;
        std::string error;
        auto clip = Engine::AudioClip::FromBytes(std::move(copy), "music.mp3", &error);
        if (!clip || !clip->streamed()) {
            state.SkipWithError(error.c_str());
            return;
        }
        src->clip = clip;
        src->Play();
        size_t after = HeapInUse();
        extra = static_cast<double>(after) - static_cast<double>(before) -
                static_cast<double>(bytes.size());
        src->Stop();
        src->clip.reset();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["extra_bytes"] = extra;
    state.counters["decoded_would_be"] = 90.0 * 44100 * 4;
    Engine::World::Get().Reset();
}
BENCHMARK(BM_MusicClipMemory)->Iterations(5)->Unit(benchmark::kMillisecond);

// An effect fetched while frames run at 60 per second on real time (no waiting for the
// worker): frames from the start until completion.
void BM_EffectFetchFrames(benchmark::State& state) {
    auto dir = AudioFixture::ScratchDir("bench-audio");
    AudioFixture::Write(dir / "audios/effect.mp3", AudioFixture::EncodeTone(1.5, 44100, 128, true));
    Engine::Resources::SetDataRoot(dir.string());
    Engine::World::Get().Reset();
    bool wasDeterministic = Engine::AudioFetch::completeNextFrame();
    Engine::AudioFetch::SetCompleteNextFrame(false);
    int worst = 0;
    long total = 0, count = 0;
    for (auto _ : state) {
        auto fetch = Engine::AudioFetch::Start("audios/effect.mp3");
        int frames = 0;
        auto next = std::chrono::steady_clock::now();
        while (!fetch->isDone() && frames < 600) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            Engine::World::Get().Frame(1.0 / 60);
            ++frames;
        }
        if (!fetch->ok()) {
            state.SkipWithError(fetch->error().c_str());
            break;
        }
        worst = std::max(worst, frames);
        total += frames;
        ++count;
    }
    Engine::AudioFetch::SetCompleteNextFrame(wasDeterministic);
    state.counters["frames_avg"] = count ? static_cast<double>(total) / count : 0;
    state.counters["frames_worst"] = worst;
}
BENCHMARK(BM_EffectFetchFrames)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
