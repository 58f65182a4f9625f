/*
 * Checks fetching audio files from the data folder into clips. The suite writes good, damaged and
 * misplaced files once; each test starts a fetch, steps the world frame by frame until it is done,
 * then looks at its clip or error. Completion is observed by polling, by callback and from a
 * coroutine.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioFetch.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/fixtures/audio/Mp3Fixture.h"

using namespace Engine;

namespace {

class AudioFetchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = AudioFixture::ScratchDir("audio-fetch");
        tone = AudioFixture::EncodeTone(1.0);
        AudioFixture::Write(dir / "audios/tone.mp3", tone);
        AudioFixture::Write(dir / "audios/long tone.mp3", AudioFixture::EncodeTone(12.0));
        AudioFixture::Write(dir / "audios/empty.mp3", std::string());
        AudioFixture::Write(dir / "audios/text.mp3", std::string("{\"not\": \"audio\"}\n"));
        // Cut inside a frame, and cut at a frame boundary (the Info header counts more).
        AudioFixture::Write(dir / "audios/cut.mp3",
                            std::vector<uint8_t>(tone.begin(), tone.begin() + tone.size() / 2 + 7));
        size_t frame = 104;  // 32 kbit/s at 22.05 kHz, MPEG-2 layer III, no padding
        // Drops three whole frames, 3 * 104 = 312 bytes, so the file ends cleanly between frames
        // and only the frame count in its header reveals the loss.
        size_t whole = tone.size() - frame * 3;
        AudioFixture::Write(dir / "audios/short.mp3",
                            std::vector<uint8_t>(tone.begin(), tone.begin() + whole));
        auto damaged = tone;
        // Overwrites 40 bytes a third of the way in. The file keeps its length, so this must be
        // reported as damage and not as truncation.
        for (size_t i = tone.size() / 3; i < tone.size() / 3 + 40; ++i) damaged[i] = 0x55;
        AudioFixture::Write(dir / "audios/damaged.mp3", damaged);
        std::vector<uint8_t> noise(3000);
        // The formula gives the same bytes on every run. The first two are then replaced by 0xFF
        // 0xFB, which looks like the start of an MP3 frame header, so the file cannot be refused
        // on its first bytes alone.
        for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919 + 13);
        noise[0] = 0xFF;
        noise[1] = 0xFB;
        AudioFixture::Write(dir / "audios/noise.mp3", noise);
        // A good tone placed one level above the data root: a fetch of it can fail only because of
        // where it lies, not because of its content.
        AudioFixture::Write(dir.parent_path() / "outside.mp3", tone);
    }
    void SetUp() override {
        World::Get().Reset();
        Resources::SetDataRoot(dir.string());
    }
    void TearDown() override { World::Get().Reset(); }

    // Runs frames until the fetch completes; returns how many it took.
    static int RunUntilDone(const std::shared_ptr<AudioFetch>& f, int limit = 600) {
        int frames = 0;
        // The limit of 600 frames, ten seconds of game time, keeps a fetch that never completes
        // from hanging the run. Callers still have to check the result.
        while (!f->isDone() && frames < limit) {
            World::Get().Frame(1.0 / 60);
            ++frames;
        }
        return frames;
    }

    static inline std::filesystem::path dir;
    static inline std::vector<uint8_t> tone;
};

TEST_F(AudioFetchTest, ExistingFileCompletesAtALaterFrameWithADecodedClip) {
    auto f = AudioFetch::Start("audios/tone.mp3");
    EXPECT_FALSE(f->isDone());
    int frames = RunUntilDone(f);
    EXPECT_EQ(frames, 1);  // the dummy driver makes completion land on the next frame
    ASSERT_TRUE(f->ok()) << f->error();
    EXPECT_TRUE(f->error().empty());
    EXPECT_FALSE(f->clip()->streamed());
    EXPECT_NEAR(f->clip()->length(), 1.0, 0.1);
}

TEST_F(AudioFetchTest, LongClipStaysCompressedInMemory) {
    // The file on disk has a space in its name, so the %20 must be decoded for this address to be
    // found.
    auto f = AudioFetch::Start("file://" + (dir / "audios/long%20tone.mp3").string());
    RunUntilDone(f);
    ASSERT_TRUE(f->ok()) << f->error();
    EXPECT_TRUE(f->clip()->streamed());
    // Memory use equal to the file size shows that the clip holds the MP3 bytes themselves and not
    // decoded samples.
    EXPECT_EQ(f->clip()->memoryBytes(), std::filesystem::file_size(dir / "audios/long tone.mp3"));
    EXPECT_NEAR(f->clip()->length(), 12.0, 0.2);
}

TEST_F(AudioFetchTest, BadFilesAndAddressesCompleteWithAnErrorAndNoClip) {
    struct Case {
        std::string address, errorPart;
    };
    // The absolute address with "/../../" begins with the data folder as text but resolves outside
    // it, so comparing prefixes without resolving the path would let it through. The noise entry
    // has an empty error part, which find matches in any text; for it only the check for a
    // non-empty error counts.
    const Case cases[] = {
        {"audios/missing.mp3", "not found"},
        {"audios/empty.mp3", "empty"},
        {"audios/text.mp3", "not a playable audio file"},
        {"audios/cut.mp3", "truncated"},
        {"audios/short.mp3", "truncated"},
        {"audios/damaged.mp3", "damaged"},
        {"audios/noise.mp3", ""},
        {"../outside.mp3", "outside the data folder"},
        {"file://" + (dir.parent_path() / "outside.mp3").string(), "outside the data folder"},
        {(dir / "audios/../../outside.mp3").string(), "outside the data folder"},
        {"", "outside the data folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto f = AudioFetch::Start(c.address);
        RunUntilDone(f);
        ASSERT_TRUE(f->isDone());
        EXPECT_FALSE(f->ok());
        EXPECT_EQ(f->clip(), nullptr);
        EXPECT_NE(f->error().find(c.errorPart), std::string::npos) << f->error();
        EXPECT_FALSE(f->error().empty());
    }
}

TEST_F(AudioFetchTest, SeveralFetchesOverlapAndEachCompletesOnce) {
    std::vector<std::shared_ptr<AudioFetch>> fs;
    int callbacks = 0;
    for (const char* a : {"audios/tone.mp3", "audios/missing.mp3", "audios/tone.mp3"}) {
        fs.push_back(AudioFetch::Start(a));
        // No frame runs between Start and this call, so the callback is in place before
        // completion. It must run for the missing file too, which makes three.
        fs.back()->OnCompleted([&](AudioFetch&) { ++callbacks; });
    }
    World::Get().Frame(1.0 / 60);
    World::Get().Frame(1.0 / 60);
    EXPECT_EQ(callbacks, 3);
    EXPECT_TRUE(fs[0]->ok());
    EXPECT_FALSE(fs[1]->ok());
    EXPECT_TRUE(fs[2]->ok());
    // Two fetches of one address give two separate clip objects.
    EXPECT_NE(fs[0]->clip(), fs[2]->clip());
    int late = 0;
    fs[0]->OnCompleted([&](AudioFetch&) { ++late; });  // already done: runs at once
    EXPECT_EQ(late, 1);
}

class FetchWaiter : public Component {
    BR_COMPONENT(FetchWaiter, Component)
public:
    std::string address;
    AudioClipRef got;
    bool finished = false;
    uint64_t finishedFrame = 0;
    Task Run() {
        // f lives in the coroutine's own frame, so this reference to the fetch is held across the
        // await.
        auto f = AudioFetch::Start(address);
        co_await f->Done();
        got = f->clip();
        finished = true;
        finishedFrame = Time::frameCount();
    }
};

TEST_F(AudioFetchTest, TaskAwaitsTheFetch) {
    auto* obj = World::Get().CreateObject("Waiter");
    auto* w = obj->AddComponent<FetchWaiter>();
    w->address = "audios/tone.mp3";
    World::Get().Frame(1.0 / 60);
    w->StartCoroutine(w->Run());
    EXPECT_FALSE(w->finished);
    World::Get().Frame(1.0 / 60);
    EXPECT_TRUE(w->finished);
    EXPECT_NE(w->got, nullptr);
    // One frame runs before the coroutine starts and the next completes the fetch, so the expected
    // count is 2, counted from the start of this test.
    EXPECT_EQ(w->finishedFrame, 2u);
}

// Slashes on either side of the joint collapse into one, and an empty folder adds none, so the
// name stays relative.
TEST(JoinPathTest, JoinsWithOneSeparator) {
    EXPECT_EQ(JoinPath("a/audios", "x.mp3"), "a/audios/x.mp3");
    EXPECT_EQ(JoinPath("a/audios/", "x.mp3"), "a/audios/x.mp3");
    EXPECT_EQ(JoinPath("a/audios/", "/x.mp3"), "a/audios/x.mp3");
    EXPECT_EQ(JoinPath("", "x.mp3"), "x.mp3");
}

}  // namespace

BR_REGISTER_COMPONENT(FetchWaiter)
