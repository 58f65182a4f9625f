#pragma once
// A piece of sound the sources play. Long clips (music) keep the compressed file in
// memory and are decoded while they play; short clips (effects) are decoded once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    // Clips up to this length are decoded once; longer ones are streamed.
    static constexpr double kStreamAbove = 10.0;

    // Decodes (or, for long clips, checks and prepares) the bytes of an audio file.
    // nullptr and a message in `error` for empty, cut, damaged or unknown data.
    // `source` names the file in messages.
    static std::shared_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes,
                                                const std::string& source, std::string* error);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    double length() const { return length_; }
    bool streamed() const { return streamed_; }
    // Bytes held for this clip: the compressed file or the decoded samples.
    size_t memoryBytes() const;

    struct Backend;  // mixer objects, private to the audio module
    Backend& backend() const { return *backend_; }

private:
    struct Token {};

public:
    explicit AudioClip(Token);

private:
    std::unique_ptr<Backend> backend_;
    double length_ = 0;
    bool streamed_ = false;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace Engine
