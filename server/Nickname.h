#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace updraft::server {

inline constexpr int kMaxNicknameCharacters = 6;

std::string defaultNickname(std::int64_t accountId);
// The name trimmed of surrounding white space, if it then holds 1 to 6 characters (what a
// reader sees as one: grapheme clusters of valid UTF-8), at least one of them visible, and no
// control or format character outside an emoji sequence; absent otherwise.
std::optional<std::string> validNickname(std::string_view name);

}  // namespace updraft::server
