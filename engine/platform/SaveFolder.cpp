/*
 * Carries out the save folder's file work through POSIX calls and std::filesystem, reporting
 * failures by return value plus a text in *error. ReplaceFile is the central path: it fills a
 * temporary file beside the target with WriteAll, flushes it, renames it over the target and then
 * syncs the parent folder, an order that keeps either the old or the new content under the name.
 * FolderLock owns one descriptor, whose open state is the lock itself. The functions share no
 * state except the counter that numbers temporary files.
 */
#include "engine/platform/SaveFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/platform/Browser.h"

namespace Engine::Platform {
namespace {

std::string Reason(int err) { return std::strerror(err); }

// Accepts a null `error`, so callers can report without checking whether anyone wants the text.
void Set(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// "saves/a.json" gives "saves"; a bare "a.json" has no parent part and gives ".", which can still
// be opened as a folder.
std::string FolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// Best effort: a folder that cannot be opened or synced is passed over silently, as the caller's
// rename has already happened.
void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// write() may take only part of the text, so this goes on from `off`: of 10 bytes with 6 taken,
// the next call offers the last 4. A signal's interruption is retried. A return of 0 counts as
// failure, which prevents an endless loop but may leave errno unset.
bool WriteAll(int fd, std::string_view text) {
    size_t off = 0;
    while (off < text.size()) {
        ssize_t n = ::write(fd, text.data() + off, text.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// The source gives up its descriptor, or its destructor would close it and drop the lock held
// here.
FolderLock::FolderLock(FolderLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }

FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
    // Without this test a move onto itself would release the lock it is meant to keep.
    if (this != &o) {
        Release();
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

FolderLock FolderLock::Acquire(const std::string& dir, const std::string& name,
                               std::string* error) {
    FolderLock lock;
    std::string path = (std::filesystem::path(dir) / name).string();
    // The lock file is left in place after use and holds no data. O_CLOEXEC matters here because a
    // flock belongs to the open file, so a child program inheriting the descriptor would keep the
    // folder locked.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A read-only folder can still be locked through an existing lock file.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Set(error, "cannot open " + path + ": " + Reason(errno));
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since close() may change errno before the message is built.
        int err = errno;
        ::close(fd);
        Set(error, err == EWOULDBLOCK ? "another running copy of the game holds " + path
                                      : "cannot lock " + path + ": " + Reason(err));
        return lock;
    }
    lock.fd_ = fd;
    return lock;
}

// May be called repeatedly: fd_ becomes -1, so the destructor after an explicit call does nothing.
// The lock file is not deleted, as another process could then lock a new file of that name while
// the old one is still held.
void FolderLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

ReadStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string* text,
                           std::string* error) {
    text->clear();
    // O_NONBLOCK lets the open of a pipe without a writer return at once, so that the type check
    // below can turn it away.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        Set(error, "cannot be opened: " + Reason(errno));
        return ReadStatus::Failed;
    }
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the name is changed meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Set(error, "is not a regular file");
        return ReadStatus::NotRegular;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        Set(error, "holds " + std::to_string(st.st_size) + " bytes, more than the " +
                       std::to_string(maxBytes) + " allowed");
        return ReadStatus::TooLarge;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            Set(error, "cannot be read: " + Reason(err));
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        // Appended before the cap is tested, so on TooLarge or Failed from this loop *text holds a
        // partial file; only the status tells whether it is complete.
        text->append(buf, static_cast<size_t>(n));
        // It may have grown since it was measured.
        if (text->size() > maxBytes) {
            ::close(fd);
            Set(error, "holds more than the " + std::to_string(maxBytes) + " bytes allowed");
            return ReadStatus::TooLarge;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool ReplaceFile(const std::string& path, std::string_view text, std::string* error) {
    // Keeps names apart between threads of this process, as the process id does between processes:
    // the first file for "a.json" in process 42 is "a.json.tmp-42-1".
    static std::atomic<unsigned> counter{0};
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
        tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        // O_EXCL never opens an existing name, so a planted link is never followed.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a taken name is worth another number; any other error would come back each time.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Set(error, "cannot create " + tmp + ": " + Reason(errno));
        return false;
    }
    // The first failing step names the error.
    int err = 0;
    // Cleared so that a write returning 0 is reported as EIO and not as some older error.
    errno = 0;
    if (!WriteAll(fd, text))
        err = errno != 0 ? errno : EIO;
    else if (::fsync(fd) != 0)
        err = errno;
    // Closed even after a failed write, and before the rename, because close() can itself report a
    // failed write.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        Set(error, "cannot write " + path + ": " + Reason(err));
        return false;
    }
    // Makes the rename itself durable; some file systems cannot sync a folder, and the
    // new file is in place either way.
    SyncFolder(FolderOf(path));
    SyncSavesToStorage();
    return true;
}

bool RenameNoReplace(const std::string& from, const std::string& to, bool* exists,
                     std::string* error) {
    if (exists) *exists = false;
#ifdef __EMSCRIPTEN__
    // One page, one thread: nothing can take the name between the check and the rename.
    int err = ::access(to.c_str(), F_OK) == 0 ? EEXIST : 0;
    if (err == 0 && std::rename(from.c_str(), to.c_str()) == 0) return true;
    if (err == 0) err = errno;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    int err = errno;
    // File systems without the flag: a hard link never replaces a name either.
    if (err == EINVAL || err == ENOSYS) {
        // link() fails with EEXIST when `to` is taken. On success the file has both names until
        // the unlink.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        err = errno;
    }
#endif
    if (exists) *exists = err == EEXIST;
    Set(error, Reason(err));
    return false;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool MakeFolders(const std::string& dir) {
    std::error_code ec;
    // The call's own result is ignored because it is false for a folder that already existed; the
    // test below decides.
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

std::vector<std::string> FilesStartingWith(const std::string& dir, std::string_view prefix) {
    std::vector<std::string> found;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().string());
    // The directory hands out names in no fixed order.
    std::sort(found.begin(), found.end());
    return found;
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::remove(path, ec);
}

bool MoveFileOver(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return false;
    std::filesystem::rename(from, to, ec);
    return !ec;
}

// The caller owns the returned stream and must close it with fclose.
std::FILE* CreateTextFile(const std::string& path) { return std::fopen(path.c_str(), "w"); }

}  // namespace Engine::Platform
