#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <thread>

#include "engine/audio/AudioFetch.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixLimiter.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Target.h"

namespace Engine {

struct AudioFetch::Job {
    std::shared_ptr<AudioFetch> fetch;
    std::string file;  // relative to the data folder; "" when the address was refused
    uint64_t startFrame = 0;
    bool finished = false;  // guarded by the worker's mutex
    AudioClipRef clip;
    std::string error;
};

namespace detail {
namespace {

bool gCompleteNextFrame = false;

// Reads and decodes fetches one at a time, off the main thread.
class FetchWorker {
public:
    ~FetchWorker() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Push(std::shared_ptr<AudioFetch::Job> job) {
        if (!Platform::kWorkerThreads) {
            LoadHere(std::move(job));
            return;
        }
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
            // SDL keeps error text per thread; a thread it did not start gives it back.
            if (!thread_.joinable())
                thread_ = std::thread([this] {
                    Run();
                    SDL_TLSCleanup();
                });
        }
        wake_.notify_all();
    }
    bool Finished(const AudioFetch::Job& job) {
        std::lock_guard lock(mutex_);
        return job.finished;
    }
    // Without a worker a fetch from the server cannot be waited for: it completes in the
    // frame after its bytes arrive.
    void WaitFor(const AudioFetch::Job& job) {
        if (!Platform::kWorkerThreads) return;
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return job.finished; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            if (quit_) return;
            auto job = queue_.front();
            queue_.pop_front();
            lock.unlock();
            Load(*job);
            lock.lock();
            job->finished = true;
            done_.notify_all();
        }
    }
    // On the main thread: a file on the device is read and decoded now, any other is
    // fetched from the server and decoded when it arrives.
    void LoadHere(std::shared_ptr<AudioFetch::Job> job) {
        if (job->file.empty() || Resources::FileExists(job->file)) {
            Load(*job);
            job->finished = true;
            return;
        }
        std::string file = job->file;
        Platform::FetchFromServer(file, [job = std::move(job)](std::optional<std::string> bytes,
                                                               const std::string& error) {
            if (bytes)
                job->clip = AudioClip::FromBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()),
                                                 job->file, &job->error);
            else
                job->error = error;
            job->finished = true;
        });
    }
    static void Load(AudioFetch::Job& job) {
        if (job.file.empty()) {
            job.error = job.fetch->address() + ": address outside the data folder";
            return;
        }
        auto text = Resources::ReadFile(job.file, &job.error);
        if (!text) return;
        job.clip = AudioClip::FromBytes(std::vector<uint8_t>(text->begin(), text->end()), job.file,
                                        &job.error);
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<AudioFetch::Job>> queue_;
    std::thread thread_;
    bool quit_ = false;
};

// Hooks audio into the frame: completes fetches first thing and keeps sources in sync.
class AudioSystem : public System {
public:
    void BeginFrame() override {
        ++frame;
        for (size_t i = 0; i < pending.size();) {
            auto job = pending[i];
            if (job->startFrame < frame && gCompleteNextFrame) worker.WaitFor(*job);
            if (job->startFrame < frame && worker.Finished(*job)) {
                pending.erase(pending.begin() + static_cast<long>(i));
                job->fetch->Complete(std::move(job->clip), std::move(job->error));
            } else {
                ++i;
            }
        }
        // Synced from a copy, kept from frame to frame: a sync may change the list.
        sources = AudioDevice::Get().sources;
        for (auto* s : sources) s->Sync();
    }
    uint64_t frame = 0;
    std::vector<AudioSource*> sources;
    std::vector<std::shared_ptr<AudioFetch::Job>> pending;
    FetchWorker worker;
};

AudioSystem& System() {
    static AudioSystem s;
    return s;
}

}  // namespace

namespace {
bool gDeviceGone = false;
constexpr int kMixRate = 44100, kMixChannels = 2;

// Sample frames mixed since the device opened, counted on the audio thread.
std::atomic<uint64_t> gMixedFrames{0};
double gOpenedAt = -1;  // real game-clock time at which the device opened
int gFrequency = 0;

std::atomic<uint64_t> gMixes{0};  // buffers mixed
int gBytesPerFrame = 0;

void CountMixed(int, void*, int len, void*) {
    if (gBytesPerFrame > 0) gMixedFrames += static_cast<uint64_t>(len) / gBytesPerFrame;
    ++gMixes;
}

MixLimiter& Limiter() {
    static MixLimiter limiter(kMixRate, kMixChannels);
    return limiter;
}

// Runs on the audio thread with each finished block of the mix.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
    static_cast<MixLimiter*>(limiter)->Process(reinterpret_cast<float*>(stream),
                                               size_t(bytes) / (sizeof(float) * kMixChannels));
}
}  // namespace

double OutputOpenedAt() { return gOpenedAt; }
uint64_t MixCount() { return gMixes.load(); }

double OutputClock() {
    if (gOpenedAt < 0 || gFrequency <= 0) return -1;
    return gOpenedAt + static_cast<double>(gMixedFrames.load()) / gFrequency;
}

AudioDevice& AudioDevice::Get() {
    static AudioDevice d;
    return d;
}

bool AudioDevice::Alive() { return !gDeviceGone; }

AudioDevice::~AudioDevice() {
    gDeviceGone = true;
    if (open_) Mix_SetPostMix(nullptr, nullptr);
    World::Get().RemoveSystem(&System());
}

AudioDevice::AudioDevice() {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    // The mixer works in float, so sources add up past full scale without wrapping or
    // clipping and the limiter on the finished mix brings them back (SDL converts to
    // whatever the hardware takes).
    auto tryOpen = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudioDevice(kMixRate, AUDIO_F32SYS, kMixChannels, kMixBufferFrames, nullptr,
                                0) == 0)
            return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    open_ = tryOpen();
    if (!open_) {
        // No sound card: the dummy driver keeps every code path running, silently.
        Log::Warning(std::string("no audio device (") + SDL_GetError() + "); audio is silent");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        open_ = tryOpen();
    }
    if (!open_) {
        Log::Error(std::string("audio cannot be opened: ") + Mix_GetError());
    } else {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        const char* used = SDL_GetCurrentAudioDriver();
        if ((used && std::strcmp(used, "dummy") == 0) ||
            (driver && std::strcmp(driver, "dummy") == 0))
            gCompleteNextFrame = true;
        Mix_SetPostMix(&LimitMix, &Limiter());
        Mix_AllocateChannels(channelCount_ = 16);
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&freq, &format, &channels) && channels > 0) {
            gBytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
            gFrequency = freq;
            gOpenedAt = Time::unscaledTime();
            Mix_RegisterEffect(MIX_CHANNEL_POST, CountMixed, nullptr, nullptr);
        }
        for (int i = channelCount_ - 1; i >= 0; --i) freeChannels_.push_back(i);
    }
    World::Get().AddSystem(&System(), FrameModule::Audio);
}

int AudioDevice::AcquireChannel() {
    if (!open_) return -1;
    if (freeChannels_.empty()) {
        int old = channelCount_;
        Mix_AllocateChannels(channelCount_ *= 2);
        for (int i = channelCount_ - 1; i >= old; --i) freeChannels_.push_back(i);
    }
    int c = freeChannels_.back();
    freeChannels_.pop_back();
    return c;
}

void QueueFetch(std::shared_ptr<AudioFetch> fetch, std::string file) {
    AudioDevice::Get();
    auto& sys = System();
    auto job = std::make_shared<AudioFetch::Job>();
    job->fetch = std::move(fetch);
    job->file = std::move(file);
    job->startFrame = sys.frame;
    sys.pending.push_back(job);
    sys.worker.Push(job);
}

bool& CompleteNextFrame() {
    AudioDevice::Get();
    return gCompleteNextFrame;
}

void AudioDevice::ReleaseChannel(int channel) {
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    freeChannels_.push_back(channel);
}

}  // namespace detail

}  // namespace Engine
