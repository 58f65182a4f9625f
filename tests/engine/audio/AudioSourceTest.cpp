/*
 * Checks audio sources against the real state of SDL_mixer, not just their own flags. Clips are
 * fetched once for the suite; each test makes sources in a fresh world, drives them and then asks
 * the mixer what is playing, paused or how loud. The long tones play on the mixer's single music
 * stream and the short one on a channel.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioFetch.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/fixtures/audio/Mp3Fixture.h"

using namespace Engine;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto dir = AudioFixture::ScratchDir("audio-source");
        AudioFixture::Write(dir / "audios/effect.mp3", AudioFixture::EncodeTone(2.0));
        AudioFixture::Write(dir / "audios/music.mp3", AudioFixture::EncodeTone(15.0));
        AudioFixture::Write(dir / "audios/music2.mp3", AudioFixture::EncodeTone(11.0));
        AudioFixture::Write(dir / "Scenes/Next.json",
                            std::string(R"({"objects":[{"name":"Other"}]})"));
        Resources::SetDataRoot(dir.string());
        effect = Fetch("audios/effect.mp3");
        music = Fetch("audios/music.mp3");
        music2 = Fetch("audios/music2.mp3");
    }
    // The clips are static members and would otherwise live until the program exits, so they are
    // released when the suite ends.
    static void TearDownTestSuite() {
        effect.reset();
        music.reset();
        music2.reset();
    }
    static AudioClipRef Fetch(const std::string& address) {
        auto f = AudioFetch::Start(address);
        // Gives up after 100 frames. A failed fetch yields a null clip, which the assertion in
        // SetUp turns into a failure of each test.
        for (int i = 0; i < 100 && !f->isDone(); ++i) World::Get().Frame(1.0 / 60);
        return f->clip();
    }
    void SetUp() override {
        World::Get().Reset();
        // The global pause is shared by all sources, so it is cleared before and after each test
        // to keep one test from silencing the next.
        AudioListener::SetPause(false);
        ASSERT_TRUE(effect && music && music2);
    }
    void TearDown() override {
        World::Get().Reset();
        AudioListener::SetPause(false);
    }
    // The source is returned without being started, so a test can still set its volume or mark its
    // object as kept before calling Play.
    static AudioSource* MakeSource(const char* name, AudioClipRef clip, bool loop = false) {
        auto* s = World::Get().CreateObject(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
    static inline AudioClipRef effect, music, music2;
};

TEST_F(AudioSourceTest, MusicAndEffectPlayTogetherAndPauseSeparately) {
    auto* bg = MakeSource("Music", music, true);
    auto* fx = MakeSource("Effect", effect);
    bg->Play();
    fx->Play();
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_TRUE(Mix_PlayingMusic());

    bg->Pause();
    EXPECT_FALSE(bg->isPlaying());
    EXPECT_TRUE(bg->isPaused());
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_TRUE(fx->isPlaying());
    bg->UnPause();
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_FALSE(Mix_PausedMusic());

    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    fx->UnPause();  // a stopped source does not resume
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(bg->isPlaying());
}

TEST_F(AudioSourceTest, EmptyClipIsSilentAndNotAnError) {
    auto* s = MakeSource("Silent", nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->Pause();
    s->UnPause();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Replacing a playing clip with none stops the old one.
    s->clip = effect;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->clip = nullptr;
    // Play with no clip still has to stop the sound started before; it must not return early and
    // leave the old clip running.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeReachesTheMixer) {
    auto* bg = MakeSource("Music", music, true);
    auto* fx = MakeSource("Effect", effect, true);
    bg->volume = 0.5f;
    bg->Play();
    fx->Play();
    // Passing -1 asks for the volume without changing it. MIX_MAX_VOLUME is 128, so a volume of
    // 0.5 must read 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    fx->volume = 0.25f;  // a plain assignment is applied at the next frame
    World::Get().Frame(1.0 / 60);
    bool found = false;
    // The test does not know which channel the source was given, so it looks for a playing one at
    // 128 / 4 = 32. Mix_AllocateChannels(-1) only returns the number of channels.
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c)) found = found || Mix_Volume(c, -1) == MIX_MAX_VOLUME / 4;
    EXPECT_TRUE(found);
    // Unlike the plain assignment above, SetVolume must reach the mixer without a frame in
    // between.
    bg->SetVolume(2.0f);  // clamped
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySourceAndKeepsOwnPauses) {
    auto* bg = MakeSource("Music", music, true);
    auto* fx = MakeSource("Effect", effect, true);
    bg->Play();
    fx->Play();
    fx->Pause();
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_TRUE(bg->isPlaying());  // still playing, only held
    AudioListener::SetPause(false);
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_TRUE(fx->isPaused());  // its own pause survives the global one
    EXPECT_FALSE(fx->isPlaying());
    // A source started during the global pause starts held.
    AudioListener::SetPause(true);
    auto* late = MakeSource("Late", effect);
    late->Play();
    EXPECT_TRUE(late->isPlaying());
    // Mix_Paused(-1) counts paused channels only, so bg, which is held on the music stream, adds
    // nothing.
    EXPECT_EQ(Mix_Paused(-1), 2);  // the held effect and the new one
}

// SDL_mixer has one music stream, so starting b displaces a. From then on a must treat the stream
// as no longer its own.
TEST_F(AudioSourceTest, SecondMusicSourceTakesTheStreamOver) {
    auto* a = MakeSource("A", music, true);
    auto* b = MakeSource("B", music2, true);
    a->Play();
    b->Play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    a->Stop();  // must not halt b's stream
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(AudioSourceTest, KeptMusicGoesOnAcrossASceneChangeAndSceneSourcesStop) {
    auto* bg = MakeSource("Music", music, true);
    World::Get().DontDestroyOnLoad(bg->gameObject());
    auto* fx = MakeSource("Effect", effect, true);
    bg->Play();
    fx->Play();
    World::Get().LoadScene("Next");
    // The new scene need not be in place when LoadScene returns, so a few frames run before the
    // result is checked.
    for (int i = 0; i < 5; ++i) World::Get().Frame(1.0 / 60);
    EXPECT_EQ(World::Get().sceneName(), "Next");
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_FALSE(Mix_PausedMusic());
    int playingChannels = 0;
    // For a single channel Mix_Playing returns 1 or 0, so the sum is the number of channels still
    // sounding.
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c) playingChannels += Mix_Playing(c);
    EXPECT_EQ(playingChannels, 0);  // the destroyed effect source stopped its channel
}

}  // namespace
