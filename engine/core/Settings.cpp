#include "engine/core/Settings.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "engine/core/JsonVisitors.h"
#include "engine/core/Log.h"

namespace Engine::Settings {
namespace {

using ValueT = std::variant<std::string, int>;
using Values = std::map<std::string, ValueT, std::less<>>;

std::string Serialize(const Values& values) {
    JsonValue j = JsonValue::object();
    for (auto& [k, v] : values) {
        if (auto* s = std::get_if<std::string>(&v))
            j[k] = *s;
        else
            j[k] = std::get<int>(v);
    }
    return j.dump(1, ' ', false, JsonValue::error_handler_t::replace);
}

// Writes snapshots in order on its own thread; only the newest pending one matters.
class Writer {
public:
    ~Writer() { Stop(); }
    void Start() {
        if (thread_.joinable()) return;
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        {
            std::lock_guard lk(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    // The snapshot is turned into text on the writer thread, off the frame.
    void Submit(std::string path, Values snapshot) {
        {
            std::lock_guard lk(m_);
            pending_ = Job{std::move(path), std::move(snapshot), ++submitted_};
        }
        cv_.notify_all();
    }
    void WaitIdle() {
        std::unique_lock lk(m_);
        done_.wait(lk, [&] { return written_ >= submitted_; });
    }
    uint64_t written() {
        std::lock_guard lk(m_);
        return writes_;
    }

private:
    struct Job {
        std::string path;
        Values values;
        uint64_t seq;
    };
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lk(m_);
                cv_.wait(lk, [&] { return stop_ || pending_; });
                if (!pending_) return;
                job = std::move(*pending_);
                pending_.reset();
            }
            WriteAtomically(job.path, Serialize(job.values));
            {
                std::lock_guard lk(m_);
                written_ = job.seq;
                ++writes_;
            }
            done_.notify_all();
        }
    }
    static void WriteAtomically(const std::string& path, const std::string& text) {
        std::string tmp = path + ".tmp";
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) {
            Log::Error("settings: cannot write " + tmp);
            return;
        }
        size_t off = 0;
        bool ok = true;
        while (off < text.size()) {
            ssize_t n = ::write(fd, text.data() + off, text.size() - off);
            if (n <= 0) {
                ok = false;
                break;
            }
            off += static_cast<size_t>(n);
        }
        ok = ::fsync(fd) == 0 && ok;
        ::close(fd);
        if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
            Log::Error("settings: saving " + path + " failed; the last good file is kept");
            std::remove(tmp.c_str());
        }
    }
    std::mutex m_;
    std::condition_variable cv_, done_;
    std::optional<Job> pending_;
    uint64_t submitted_ = 0, written_ = 0, writes_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

struct Store {
    Values values;
    std::string path;
    Writer writer;
};

Store& S() {
    static Store s;
    return s;
}

}  // namespace

std::string DefaultDirectory() {
    char* p = SDL_GetPrefPath("Bontu", "Beatrunner");
    std::string dir = p ? p : "./save/";
    SDL_free(p);
    return dir;
}

const std::string& FilePath() { return S().path; }

void Open(const std::string& dir) {
    auto& s = S();
    s.writer.Stop();
    s.values.clear();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    s.path = (std::filesystem::path(dir) / "settings.json").string();
    s.writer.Start();
    FILE* f = std::fopen(s.path.c_str(), "rb");
    if (!f) return;
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    JsonValue j = JsonValue::parse(text, nullptr, false);
    if (readError || j.is_discarded() || !j.is_object()) {
        std::string aside = s.path + ".corrupt-" + std::to_string(SDL_GetTicks64());
        std::rename(s.path.c_str(), aside.c_str());
        Log::Error("settings: " + s.path + " cannot be read; moved to " + aside +
                   " and starting empty");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_string())
            s.values[it.key()] = it->get<std::string>();
        else if (it->is_number_integer())
            s.values[it.key()] = static_cast<int>(it->get<int64_t>());
    }
}

bool HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

std::string GetString(std::string_view key, std::string_view def) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return std::string(def);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
}

int GetInt(std::string_view key, int def) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

void SetString(std::string_view key, std::string_view value) {
    S().values[std::string(key)] = std::string(value);
}
void SetInt(std::string_view key, int value) { S().values[std::string(key)] = value; }
void DeleteKey(std::string_view key) {
    auto it = S().values.find(key);
    if (it != S().values.end()) S().values.erase(it);
}
void DeleteAll() { S().values.clear(); }

void Save() {
    auto& s = S();
    if (s.path.empty()) return;
    s.writer.Submit(s.path, s.values);
}

void Flush() {
    auto& s = S();
    if (s.path.empty()) return;
    s.writer.Submit(s.path, s.values);
    s.writer.WaitIdle();
}

uint64_t WritesCompleted() { return S().writer.written(); }

void Close() {
    Flush();
    S().writer.Stop();
    S().values.clear();
    S().path.clear();
}

}  // namespace Engine::Settings
