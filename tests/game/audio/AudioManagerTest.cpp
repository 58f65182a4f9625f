/*
 * Runs the audio manager and the clip server against real MP3 files in a scratch folder, driving
 * the world frame by frame. The server fetches clips by name and caches the good ones; the manager
 * preloads its start sounds through it, then switches clips on a music source and an effect
 * source. Tests start these tasks on a helper component and step frames until they end, so many
 * checks are about the exact frame in which something happens. Cache, volumes, scene changes,
 * pausing and failed fetches are covered.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioFetch.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/audio/AudioManager.h"
#include "game/audio/ServerAudioManager.h"
#include "game/config/GameConfig.h"
#include "game/config/GameLoader.h"
#include "game/model/GameManager.h"
#include "tests/fixtures/audio/Mp3Fixture.h"

using namespace Bontu::Audio;
using Bontu::Config::GameConfig;
using Bontu::Model::GameManager;
using Engine::AudioClipRef;
using Engine::World;

namespace {

// Runs a task to its end on its own component and says when it ended.
class TaskRunner : public Engine::Component {
    BR_COMPONENT(TaskRunner, Engine::Component)
public:
    // Nothing here sets it back to false, so a test that runs a second task must clear it first.
    bool finished = false;
    // The task is taken by value, so the coroutine's own frame keeps it alive while it is awaited.
    Engine::Task RunToEnd(Engine::Task inner) {
        co_await inner;
        finished = true;
    }
};

// The audio files are made once for the whole suite, while world, configuration, settings and
// components are new for each test. A test that adds a file to the shared folder has to remove it
// again.
class AudioManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = AudioFixture::ScratchDir("audio-manager");
        auto effect = AudioFixture::EncodeTone(0.5);
        // The tone is the same for all three; the tests tell clips apart by name, not by sound.
        for (const char* n : {"quitSound", "playSound", "explode"})
            AudioFixture::Write(dir / "data/audios" / (std::string(n) + ".mp3"), effect);
        AudioFixture::Write(dir / "data/audios/menuLoop.mp3", AudioFixture::EncodeTone(11.0));
        AudioFixture::Write(dir / "data/audios/Neon Steps.mp3", AudioFixture::EncodeTone(10.5));
        // "endStart" is missing and "LullwickMe" is not audio: both fail.
        AudioFixture::Write(dir / "data/audios/LullwickMe.mp3", std::string("not audio"));
        // Empty scenes are enough, as the tests only look at the scene's name and at which objects
        // live through the load.
        AudioFixture::Write(dir / "data/Scenes/Other.json", std::string(R"({"objects":[]})"));
        AudioFixture::Write(dir / "data/Scenes/MainMenu.json", std::string(R"({"objects":[]})"));
    }
    void SetUp() override {
        World::Get().Reset();
        GameConfig::ResetAll();
        Engine::Resources::SetDataRoot((dir / "data").string());
        // The save folder is emptied before Settings opens it and the GameManager is dropped
        // after, so volumes saved by one test do not reach the next.
        std::filesystem::remove_all(dir / "save");
        Engine::Settings::Open((dir / "save").string());
        GameManager::ResetInstance();
        server = World::Get().CreateObject("Server")->AddComponent<ServerAudioManager>();
        manager = MakeManager("Audio");
        runner = World::Get().CreateObject("Runner")->AddComponent<TaskRunner>();
    }
    void TearDown() override {
        World::Get().Reset();
        GameConfig::ResetAll();
        GameManager::ResetInstance();
    }
    // Both sources sit on children of the manager's object, so they stay with it when it survives
    // a scene load. Only the music source loops.
    static AudioManager* MakeManager(const char* name) {
        auto* obj = World::Get().CreateObject(name);
        auto* music = World::Get().CreateObject("Music", obj)->AddComponent<Engine::AudioSource>();
        music->loop = true;
        auto* fx = World::Get().CreateObject("Effect", obj)->AddComponent<Engine::AudioSource>();
        auto* m = obj->AddComponent<AudioManager>();
        m->audioBackground = music;
        m->audioEffect = fx;
        return m;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60);
    }
    // Requests a clip through the server on the runner; `sync` says whether the
    // callback came before the request returned.
    AudioClipRef Request(const std::string& name, bool* sync = nullptr) {
        bool called = false;
        AudioClipRef got;
        // The callback writes to locals of this function, so the request has to answer before it
        // returns. The loop below gives it up to 100 frames.
        runner->StartCoroutine(server->DownloadAudio(name, [&](AudioClipRef c) {
            called = true;
            got = c;
        }));
        // Read before any frame is stepped, so true means the callback ran inside StartCoroutine.
        if (sync) *sync = called;
        for (int i = 0; i < 100 && !called; ++i) Frames(1);
        EXPECT_TRUE(called);
        return got;
    }
    // Brings the start clips in for tests that need them. `finished` stays true afterwards.
    void Preload() {
        runner->StartCoroutine(runner->RunToEnd(manager->DownloadStartAudios()));
        for (int i = 0; i < 100 && !runner->finished; ++i) Frames(1);
        ASSERT_TRUE(runner->finished);
    }

    static inline std::filesystem::path dir;
    ServerAudioManager* server = nullptr;
    AudioManager* manager = nullptr;
    // A Ref tests false once its object is destroyed, which lets the start-up test check that the
    // runner outlived the scene load.
    Engine::Ref<TaskRunner> runner;
};

TEST_F(AudioManagerTest, ManagersRegisterOnceAndSurviveSceneChanges) {
    EXPECT_EQ(GameConfig::audioManager, manager);
    EXPECT_EQ(ServerAudioManager::instance, server);
    EXPECT_EQ(ServerAudioManager::AudioURLRoot,
              Engine::JoinPath(Engine::AudioFetch::DataFolderAddress(), "audios"));
    // Held as Refs because these objects are expected to be gone after the load, and a raw pointer
    // could not be asked about that.
    Engine::Ref<Engine::GameObject> second(MakeManager("Audio2")->gameObject());
    Engine::Ref<Engine::GameObject> server2(
        World::Get().CreateObject("Server2")->AddComponent<ServerAudioManager>()->gameObject());
    // The second manager and server did not take over the registration, and the load removes them
    // while the registered pair stays.
    World::Get().LoadScene("Other");
    Frames(2);
    EXPECT_FALSE(second);
    EXPECT_FALSE(server2);
    EXPECT_EQ(GameConfig::audioManager, manager);
    EXPECT_EQ(ServerAudioManager::instance, server);
}

TEST_F(AudioManagerTest, CacheByFileNameWithExtension) {
    // Starts as true, so the false expected below can only have been written by Request.
    bool sync = true;
    auto first = Request("menuLoop", &sync);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(sync);  // an uncached name waits at least a frame
    EXPECT_EQ(first->name, "menuLoop.mp3");
    // The name without extension and the name with ".mp3" lead to the same entry. GetClip adds no
    // extension, so it finds only the full name.
    auto again = Request("menuLoop.mp3", &sync);
    EXPECT_TRUE(sync);  // a hit calls back before the request returns
    EXPECT_EQ(again, first);
    EXPECT_EQ(ServerAudioManager::GetClip("menuLoop.mp3"), first);
    EXPECT_EQ(ServerAudioManager::GetClip("menuLoop"), nullptr);
    auto otherCase = Request("MenuLoop", &sync);
    EXPECT_FALSE(sync);  // letter case differs: not the cached entry
    EXPECT_NE(otherCase, first);
    // Where the file system ignores letter case, "MenuLoop" is found and stored as a second entry.
    // Where it does not, the fetch fails and the one entry remains.
    EXPECT_EQ(server->downloadedClips.size(), otherCase ? 2u : 1u);
}

TEST_F(AudioManagerTest, FailedFetchIsNotCachedAndIsTriedAgain) {
    EXPECT_EQ(Request("late"), nullptr);
    EXPECT_TRUE(server->downloadedClips.empty());
    AudioFixture::Write(dir / "data/audios/late.mp3", AudioFixture::EncodeTone(0.3));
    auto clip = Request("late");
    // Removed before the assertion, which would leave the test on failure and keep the file in the
    // shared folder.
    std::filesystem::remove(dir / "data/audios/late.mp3");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(server->downloadedClips.size(), 1u);
}

TEST_F(AudioManagerTest, RequestsInFlightAreNotMerged) {
    int calls = 0;
    // Counts only callbacks that bring a clip, so two calls with a failed fetch would leave the
    // count at 0.
    auto cb = [&](AudioClipRef c) { calls += c ? 1 : 0; };
    runner->StartCoroutine(server->DownloadAudio("explode", cb));
    // The first request has not landed yet, so there is no cache entry to hit and the file is
    // fetched a second time.
    runner->StartCoroutine(server->DownloadAudio("explode", cb));
    Frames(2);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(server->downloadedClips.size(), 2u);
    // Both results are stored under one name, and a lookup gives the earlier one.
    EXPECT_EQ(ServerAudioManager::GetClip("explode.mp3"), server->downloadedClips[0]);
}

TEST_F(AudioManagerTest, PreloadEndsAfterAllSixCallbacksFailuresIncluded) {
    // A cached clip answers at once; the other five need a frame, two of them fail.
    ASSERT_NE(Request("quitSound"), nullptr);
    // The task must count failures as answers too; waiting for six good clips would never end
    // here.
    runner->StartCoroutine(runner->RunToEnd(manager->DownloadStartAudios()));
    EXPECT_FALSE(runner->finished);
    int frames = 0;
    // The limit of ten frames turns a task that hangs into a failed check instead of an endless
    // loop.
    while (!runner->finished && frames < 10) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(runner->finished);
    EXPECT_EQ(frames, 2);  // the fetches land in frame 1, the task sees six in frame 2
    // The four good clips are in place; the two failures left their fields empty.
    manager->PlayAudioHome();
    ASSERT_NE(manager->audioBackground->clip, nullptr);
    EXPECT_EQ(manager->audioBackground->clip->name, "menuLoop.mp3");
    EXPECT_TRUE(manager->audioBackground->isPlaying());
    manager->PlayAudioQuit();
    EXPECT_EQ(manager->audioEffect->clip->name, "quitSound.mp3");
    manager->PlayEndStart();  // endStart failed: silence, music stopped
    EXPECT_EQ(manager->audioEffect->clip, nullptr);
    EXPECT_FALSE(manager->audioEffect->isPlaying());
    EXPECT_FALSE(manager->audioBackground->isPlaying());
    manager->PlayLullwick();  // LullwickMe failed too
    EXPECT_EQ(manager->audioBackground->clip, nullptr);
}

TEST_F(AudioManagerTest, PreloadWithoutTheFetchingHalfStillEnds) {
    // Destroying the server clears its static instance at once, as the next check shows. The
    // preload then has nobody to ask and must not wait for callbacks that cannot come.
    World::Get().DestroyImmediate(server->gameObject());
    ASSERT_EQ(ServerAudioManager::instance, nullptr);
    runner->StartCoroutine(runner->RunToEnd(manager->DownloadStartAudios()));
    Frames(1);
    EXPECT_TRUE(runner->finished);
}

TEST_F(AudioManagerTest, HomeLoopIsLeftAloneWhenAlreadyCurrent) {
    Preload();
    auto& bg = *manager->audioBackground;
    // What decides is which clip the source holds, not whether it is playing: with the menu loop
    // set, a further call changes nothing.
    manager->PlayAudioHome();
    bg.Pause();
    manager->PlayAudioHome();
    EXPECT_TRUE(bg.isPaused());  // paused stays paused
    bg.Stop();
    manager->PlayAudioHome();
    EXPECT_FALSE(bg.isPlaying());  // stopped stays stopped
    // After a level's music the loop starts again from the beginning.
    bg.clip = Request("Neon Steps");
    bg.Play();
    manager->PlayAudioHome();
    EXPECT_EQ(bg.clip->name, "menuLoop.mp3");
    EXPECT_TRUE(bg.isPlaying());
}

TEST_F(AudioManagerTest, DeathKeepsPracticeMusicAndStopsNormalMusic) {
    Preload();
    auto& bg = *manager->audioBackground;
    auto& fx = *manager->audioEffect;
    for (bool practice : {true, false}) {
        SCOPED_TRACE(practice ? "practice" : "normal");
        // The checkpoint flag is what marks practice: with it set, a death leaves the music
        // running.
        GameConfig::checkpoint = practice;
        manager->PlayAudioHome();
        bg.clip = nullptr;  // make PlayAudioHome restart next time round
        manager->PlayAudioHome();
        ASSERT_TRUE(bg.isPlaying());
        manager->PlayAudioExplode();
        // Expected to equal the flag itself: still playing in the practice round, stopped in the
        // normal one.
        EXPECT_EQ(bg.isPlaying(), practice);
        EXPECT_EQ(fx.clip->name, "explode.mp3");
        EXPECT_TRUE(fx.isPlaying());
    }
    manager->PlayAudioPLay();
    EXPECT_EQ(fx.clip->name, "playSound.mp3");
    EXPECT_TRUE(fx.isPlaying());
}

TEST_F(AudioManagerTest, LevelMusicStartsAfterTheEndOfFrameEvenFromTheCache) {
    Preload();
    GameManager::Instance().levelData.currentLevel = 1;  // "Neon Steps"
    auto& bg = *manager->audioBackground;
    // The first round has to fetch the track, the second finds it in the cache. Both must take one
    // frame, so that code waiting for the level sees the same timing either way.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "fetched" : "cached");
        // Starts the menu loop again, so that the check after LoadAudio shows the music being
        // stopped.
        manager->PlayAudioHome();
        // Preload or the round before left this true, which would make the check below pass
        // without the task ending.
        runner->finished = false;
        runner->StartCoroutine(runner->RunToEnd(manager->LoadAudio()));
        EXPECT_FALSE(bg.isPlaying());  // stopped at once, nothing yet
        Frames(1);
        EXPECT_TRUE(runner->finished);
        ASSERT_NE(bg.clip, nullptr);
        EXPECT_EQ(bg.clip->name, "Neon Steps.mp3");
        EXPECT_TRUE(bg.isPlaying());
        // Drops the track so the next round cannot pass on the clip left over from this one.
        bg.clip = nullptr;
    }
    // The two start clips that fail are not stored, and a second fetch of the track would have
    // made this six.
    EXPECT_EQ(server->downloadedClips.size(), 5u);  // four preloaded + the track once
}

TEST_F(AudioManagerTest, LevelWithoutItsTrackPlaysSilence) {
    Preload();
    GameManager::Instance().levelData.currentLevel = 0;  // "First Pulse" has no file
    // With the menu loop playing first, an empty clip at the end shows that the old music was
    // taken away and not left running.
    manager->PlayAudioHome();
    runner->StartCoroutine(runner->RunToEnd(manager->LoadAudio()));
    Frames(2);
    EXPECT_TRUE(runner->finished);
    EXPECT_EQ(manager->audioBackground->clip, nullptr);
    EXPECT_FALSE(manager->audioBackground->isPlaying());
}

TEST_F(AudioManagerTest, SetUpAppliesTheSavedVolumes) {
    auto& s = GameManager::Instance().settingData;
    // Written straight to the fields, unlike UpdateMusic and UpdateSfx, so the sources do not
    // change until SetUp.
    s.music = 0.25f;
    s.sfx = 0.75f;
    manager->SetUp();
    EXPECT_FLOAT_EQ(manager->audioBackground->volume, 0.25f);
    EXPECT_FLOAT_EQ(manager->audioEffect->volume, 0.75f);
}

TEST_F(AudioManagerTest, StartupHandOverWaitsForTheClipsAppliesVolumesThenOpensTheMenu) {
    auto& s = GameManager::Instance().settingData;
    s.music = 0.2f;
    s.sfx = 0.6f;
    // The task runs on this object, so it has to stay alive until the task has ended.
    Bontu::Config::GameLoader loader;
    // The hand-over opens the menu scene; the runner has to outlive that load to report.
    World::Get().DontDestroyOnLoad(runner->gameObject());
    runner->StartCoroutine(runner->RunToEnd(loader.LoadAudioMainMenu()));
    Frames(1);  // the fetches land; the preload sees them next frame
    EXPECT_NE(World::Get().sceneName(), "MainMenu");
    // The source still has its starting volume; the saved 0.2 is applied only after the preload
    // has ended.
    EXPECT_FLOAT_EQ(manager->audioBackground->volume, 1);
    // The preload sees its six answers in the second frame; by the end of the third the volumes
    // are set and the menu is open.
    Frames(2);
    ASSERT_TRUE(runner);
    EXPECT_TRUE(runner->finished);
    EXPECT_EQ(World::Get().sceneName(), "MainMenu");
    EXPECT_FLOAT_EQ(manager->audioBackground->volume, 0.2f);
    EXPECT_FLOAT_EQ(manager->audioEffect->volume, 0.6f);
    manager->PlayAudioHome();  // the preloaded loop is in place
    ASSERT_NE(manager->audioBackground->clip, nullptr);
    EXPECT_EQ(manager->audioBackground->clip->name, "menuLoop.mp3");
}

TEST_F(AudioManagerTest, SettingVolumesReachTheSourcesAtOnceAndAreSaved) {
    Preload();
    manager->PlayAudioHome();
    auto& s = GameManager::Instance().settingData;
    s.UpdateMusic(0.3f);
    s.UpdateSfx(0.7f);
    EXPECT_FLOAT_EQ(manager->audioBackground->volume, 0.3f);
    EXPECT_FLOAT_EQ(manager->audioEffect->volume, 0.7f);
    EXPECT_TRUE(manager->audioBackground->isPlaying());  // a volume change never restarts
    // Drops the values in memory, so what is read next must come from the saved settings. `s`
    // belongs to the instance before the reset, hence the new reference.
    GameManager::ResetInstance();
    auto& saved = GameManager::Instance().settingData;
    EXPECT_FLOAT_EQ(saved.music, 0.3f);
    EXPECT_FLOAT_EQ(saved.sfx, 0.7f);
    // Without an audio manager the value is still stored.
    World::Get().DestroyImmediate(manager->gameObject());
    ASSERT_EQ(GameConfig::audioManager, nullptr);
    saved.UpdateMusic(0.5f);
    EXPECT_FLOAT_EQ(saved.music, 0.5f);
}

TEST_F(AudioManagerTest, PauseGameHoldsTimeAndAudioAndResumesBoth) {
    Preload();
    manager->PlayAudioHome();
    // Leaves a quit sound on the effect source, which the explosion replaces during the pause.
    manager->PlayAudioQuit();
    GameConfig::SetPauseGame(true);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_TRUE(Engine::AudioListener::pause());
    // In normal play the explosion would stop the music, and the last check could not tell a
    // resume from a stop.
    GameConfig::checkpoint = true;  // a practice death keeps the music
    manager->PlayAudioExplode();    // started while paused: held until the resume
    Frames(3);                      // held output is not taken for ended
    GameConfig::SetPauseGame(false);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_FALSE(Engine::AudioListener::pause());
    EXPECT_TRUE(manager->audioEffect->isPlaying());
    // The name shows that the sound started during the pause is the one playing, not the quit
    // sound from before it.
    EXPECT_EQ(manager->audioEffect->clip->name, "explode.mp3");
    EXPECT_TRUE(manager->audioBackground->isPlaying());
}

// A title is also the file name of its track: level 1 is "Neon Steps" and fetches "Neon
// Steps.mp3". Order and spelling therefore decide which file a level plays.
TEST_F(AudioManagerTest, DefaultLevelNamesAreTheTwentyOneTitles) {
    ASSERT_EQ(manager->levelNames.size(), 21u);
    EXPECT_EQ(manager->levelNames.front(), "First Pulse");
    EXPECT_EQ(manager->levelNames[11], "Hyper Lane");
    EXPECT_EQ(manager->levelNames.back(), "Zenith");
}

// The source must keep playing through the load, with no new call to PlayAudioHome.
TEST_F(AudioManagerTest, MenuMusicGoesOnAcrossASceneChange) {
    Preload();
    manager->PlayAudioHome();
    World::Get().LoadScene("Other");
    Frames(3);
    EXPECT_EQ(World::Get().sceneName(), "Other");
    EXPECT_TRUE(manager->audioBackground->isPlaying());
}

}  // namespace

BR_REGISTER_COMPONENT(TaskRunner)
