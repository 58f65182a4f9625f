/*
 * Connects the engine to the web page that hosts it, with plain substitutes for other builds.
 * Under Emscripten a fetch puts its file name and callback in a heap Request, which travels
 * through the asynchronous download as an untyped pointer until Loaded or Failed takes it back and
 * reports. The other calls run script that first checks whether the page defined the matching
 * function on Module. In other builds a fetch reports an error and ShowOnPage returns false, so
 * its caller can show the message another way.
 */
#include "engine/platform/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page's script names the call's arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <cstdio>
#include <memory>
#endif

namespace Engine::Platform {

#ifdef __EMSCRIPTEN__

namespace {

// The data folder's address beside the page, each part of the name percent-encoded.
std::string DataAddress(const std::string& file) {
    std::string url = "data/";
    // Unsigned, so bytes above 127 are not sign-extended and print as two hex digits: a space
    // becomes %20, and a UTF-8 é becomes %C3%A9. The slash stays plain to keep subfolders.
    for (unsigned char c : file) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    return url;
}

struct Request {
    std::string file;
    FetchDone done;
};

void Loaded(unsigned, void* arg, void* data, unsigned size) {
    // Owning the request from the first line frees it on every way out, even if the callback
    // throws.
    std::unique_ptr<Request> r(static_cast<Request*>(arg));
    // The bytes are copied by length, so zero bytes survive, and the copy outlives the download's
    // buffer.
    r->done(std::string(static_cast<const char*>(data), size), "");
}

void Failed(unsigned, void* arg, int status, const char* statusText) {
    std::unique_ptr<Request> r(static_cast<Request*>(arg));
    // A positive status is an HTTP answer, such as "the server answered 404 Not Found"; otherwise
    // no answer came.
    std::string why =
        status > 0 ? "the server answered " + std::to_string(status) +
                         (statusText && *statusText ? std::string(" ") + statusText : std::string())
                   : std::string("the server cannot be reached");
    r->done(std::nullopt, r->file + " cannot be fetched: " + why);
}

}  // namespace

void FetchFromServer(const std::string& file, FetchDone done) {
    auto* r = new Request{file, std::move(done)};
    // The 1 has Emscripten free the downloaded buffer once Loaded returns.
    emscripten_async_wget2_data(DataAddress(file).c_str(), "GET", "", r, 1, Loaded, Failed,
                                nullptr);
}

void SyncSavesToStorage() {
    EM_ASM({
        if (Module.syncSaves) Module.syncSaves();
    });
}

bool ShowOnPage(const std::string& title, const std::string& message) {
    return EM_ASM_INT(
               {
                   if (!Module.showMessage) return 0;
                   Module.showMessage(UTF8ToString($0), UTF8ToString($1));
                   return 1;
               },
               title.c_str(), message.c_str()) != 0;
}

void FirstFrameShown() {
    EM_ASM({
        if (Module.firstFrameShown) Module.firstFrameShown();
    });
}

#else

void FetchFromServer(const std::string& file, FetchDone done) {
    done(std::nullopt, file + " cannot be fetched: this build has no server to fetch from");
}

void SyncSavesToStorage() {}

bool ShowOnPage(const std::string&, const std::string&) { return false; }

void FirstFrameShown() {}

#endif

}  // namespace Engine::Platform
