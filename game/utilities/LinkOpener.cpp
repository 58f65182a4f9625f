#include "game/utilities/LinkOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/config/GameConfig.h"

namespace Bontu::Utilities {

using Config::GameConfig;

namespace {
// A configured address is usable only as an https address of a named host.
bool WebAddress(const std::string& url) {
    const std::string scheme = "https://";
    if (url.rfind(scheme, 0) != 0 || url.size() <= scheme.size()) return false;
    for (char c : url)
        if (c <= ' ' || c == '\x7f') return false;
    return true;
}
}  // namespace

std::string LinkOpener::StorePage() {
    const auto& config = GameConfig::gameDataConfig;
    if (!config || config->packageId.empty() || !WebAddress(config->storePagePrefix)) return "";
    return config->storePagePrefix + config->packageId;
}

std::string LinkOpener::WebSite() {
    const auto& config = GameConfig::gameDataConfig;
    return config && WebAddress(config->webSite) ? config->webSite : "";
}

bool LinkOpener::Allowed(const std::string& url) {
    if (url.empty() || !WebAddress(url)) return false;
    if (url == StorePage()) return true;
    std::string site = WebSite();
    if (site.empty()) return false;
    // Below the site: the site itself, or with a path, never a longer host name.
    if (url.rfind(site, 0) != 0) return false;
    return url.size() == site.size() || site.back() == '/' || url[site.size()] == '/';
}

bool LinkOpener::Open(const std::string& url) {
    if (!Allowed(url)) {
        Engine::Log::Warning("not opening \"" + url + "\": it is not one of the game's own pages");
        return false;
    }
    return Engine::Platform::OpenURL(url);
}

}  // namespace Bontu::Utilities
