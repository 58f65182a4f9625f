#pragma once
// Reading the files that stand in for the online services. What they hold comes from
// outside the game: each is capped in size, must be a JSON object, and every value is
// type- and range-checked by the reader, with one message per problem naming the file
// and the key.
#include <optional>
#include <string>
#include <vector>

namespace Engine::Services {

inline constexpr size_t kMaxServiceFileBytes = 256u << 10;

// The file's text: nullopt when it does not exist (no message) or cannot be used (one
// message in *problems).
std::optional<std::string> ReadServiceFile(const std::string& path,
                                           std::vector<std::string>* problems);

}  // namespace Engine::Services
