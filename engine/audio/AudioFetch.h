#pragma once
// Fetching a clip from the packaged data folder by address: the file is read and
// decoded on a worker thread and the fetch completes on the main thread at the start
// of a later frame, with a clip or with an error (missing, empty, cut or undecodable
// file, or an address outside the data folder).
//
//     auto fetch = Engine::AudioFetch::Start("audios/menuLoop.mp3");
//     co_await fetch->Done();
//     if (fetch->clip()) ...
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Task.h"

namespace Engine {

class AudioFetch : public std::enable_shared_from_this<AudioFetch> {
public:
    // Addresses: "file://<path>", an absolute path or a path relative to the data
    // folder; each must name a file inside the data folder.
    static std::shared_ptr<AudioFetch> Start(const std::string& address);

    bool isDone() const { return done_; }
    bool ok() const { return done_ && clip_ != nullptr; }
    const std::string& address() const { return address_; }
    const std::string& error() const { return error_; }  // empty on success
    const AudioClipRef& clip() const { return clip_; }
    // Runs on the main thread when the fetch completes (at once if it already has).
    void OnCompleted(std::function<void(AudioFetch&)> fn);
    // Awaitable from tasks: resumes once the fetch has completed (at once if it has).
    struct Awaiter {
        std::shared_ptr<AudioFetch> fetch;
        bool await_ready() const noexcept { return fetch->isDone(); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            Suspend(h.promise().state, h);
        }
        void await_resume() const noexcept {}
        void Suspend(TaskState* state, std::coroutine_handle<> h);
    };
    Awaiter Done() { return Awaiter{shared_from_this()}; }

    // Whether completion waits for the worker, so that a fetch started in one frame
    // always completes at the start of the next (headless runs, repeatable to the
    // frame). On by default with the dummy audio driver.
    static void SetCompleteNextFrame(bool on);
    static bool completeNextFrame();
    // The packaged data folder as an address, to which file names are joined.
    static std::string DataFolderAddress();
    // The file of the data folder an address names, or "" when it is refused.
    static std::string ResolveAddress(const std::string& address);

    struct Job;
    void Complete(AudioClipRef clip, std::string error);

private:
    struct Token {};

public:
    AudioFetch(Token, std::string address) : address_(std::move(address)) {}

private:
    std::string address_;
    std::string error_;
    AudioClipRef clip_;
    bool done_ = false;
    std::function<void(AudioFetch&)> onCompleted_;
};

// Joins two parts of a path or address with one separator.
std::string JoinPath(const std::string& a, const std::string& b);

}  // namespace Engine
