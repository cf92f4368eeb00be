#pragma once

#include "server/ServerSettings.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace updraft::server {

// Writes one JSON object on one line to the settings' log, when its level is at least the
// settings' level: {"level": ..., "event": ..., and the fields}. Fields never hold a token
// or a device id.
void logEvent(const ServerSettings& settings, LogLevel level, std::string_view event, nlohmann::json fields);

}  // namespace updraft::server
