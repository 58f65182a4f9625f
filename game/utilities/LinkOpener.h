#pragma once
// The game's outside links: only its own store page and web site, as the configuration
// names them, are ever opened, through the platform's URL opener.
#include <string>

namespace Bontu::Utilities {

class LinkOpener {
public:
    // The store page: the configured page address prefix and package identifier.
    static std::string StorePage();
    static std::string WebSite();
    // True for the store page itself, and for the web site or an address below it.
    static bool Allowed(const std::string& url);
    // Opens an allowed address; anything else is logged and left unopened (false).
    static bool Open(const std::string& url);
};

}  // namespace Bontu::Utilities
