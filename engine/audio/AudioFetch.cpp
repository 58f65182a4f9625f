/*
 * Turns an address into a name inside the data folder, hands it to the audio worker and reports
 * the outcome. Start resolves and queues, and a refused address is queued too, with an empty name.
 * Complete later stores either a clip or an error text, marks the fetch done and only then runs
 * the callback. Waiting tasks watch that same done flag.
 */
#include "engine/audio/AudioFetch.h"

#include <cctype>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Resources.h"
#include "engine/platform/FileCheck.h"

namespace Engine {

namespace {
std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A '%' without two hex digits after it is kept: "a%20b" becomes "a b", while "50%" stays
        // "50%".
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    bool aSep = a.back() == '/' || a.back() == '\\';
    bool bSep = b.front() == '/' || b.front() == '\\';
    if (aSep && bSep) return a + b.substr(1);
    if (aSep || bSep) return a + b;
    return a + "/" + b;
}

std::string AudioFetch::DataFolderAddress() {
    return Platform::AbsolutePath(Resources::DataRoot());
}

std::string AudioFetch::ResolveAddress(const std::string& address) {
    std::string path = address;
    if (path.rfind("file://", 0) == 0) path = PercentDecode(path.substr(7));
    if (path.empty()) return "";
    // Relative addresses are names inside the data folder.
    if (!Platform::IsAbsolutePath(path))
        return Resources::FullPath(path).empty() ? "" : Platform::NormalPath(path);
    return Platform::NameInside(Resources::DataRoot(), path);
}

std::shared_ptr<AudioFetch> AudioFetch::Start(const std::string& address) {
    auto fetch = std::make_shared<AudioFetch>(Token{}, address);
    detail::QueueFetch(fetch, ResolveAddress(address));
    return fetch;
}

void AudioFetch::Complete(AudioClipRef clip, std::string error) {
    clip_ = std::move(clip);
    error_ = clip_ ? std::string() : (error.empty() ? address_ + ": fetch failed" : error);
    done_ = true;
    if (onCompleted_) {
        // Moving the function out first frees what it captured when this block ends, even a
        // pointer to this fetch.
        auto fn = std::move(onCompleted_);
        onCompleted_ = nullptr;
        fn(*this);
    }
}

void AudioFetch::OnCompleted(std::function<void(AudioFetch&)> fn) {
    if (done_) {
        if (fn) fn(*this);
        return;
    }
    // There is one slot: a second call before completion replaces the first function.
    onCompleted_ = std::move(fn);
}

void AudioFetch::Awaiter::Suspend(TaskState* state, std::coroutine_handle<> h) {
    detail::SetWait(state, h, WaitKind::Condition, 0, [f = fetch] { return f->isDone(); });
}

void AudioFetch::SetCompleteNextFrame(bool on) { detail::CompleteNextFrame() = on; }
bool AudioFetch::completeNextFrame() { return detail::CompleteNextFrame(); }

}  // namespace Engine
