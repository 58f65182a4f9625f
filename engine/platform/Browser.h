#pragma once
// What the web build does through its page: large data files fetched from the server when
// they are needed, saves copied to the browser's storage, and messages shown on the page.
// Elsewhere these find no server, have nothing to copy and show nothing.
#include <functional>
#include <optional>
#include <string>

namespace Engine::Platform {

using FetchDone = std::function<void(std::optional<std::string> bytes, const std::string& error)>;
// Fetches `file` of the data folder (a relative name) from the server the page came from;
// `done` runs on the main thread in a later frame with the bytes, or with no bytes and a
// message naming the file and the reason.
void FetchFromServer(const std::string& file, FetchDone done);

// Copies the save folder to the browser's storage after a save, so that it survives a
// reload of the page.
void SyncSavesToStorage();

// Shows a message on the page, in place of the game, for a fault it cannot draw itself.
// False where there is no page.
bool ShowOnPage(const std::string& title, const std::string& message);

// The page's first frame has been drawn: its loading screen goes.
void FirstFrameShown();

}  // namespace Engine::Platform
