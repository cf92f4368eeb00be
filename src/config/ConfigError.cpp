/*
 * Composes the message once, from the table's name and the missing id.
 */
#include "config/ConfigError.h"

ConfigIdMissing::ConfigIdMissing(const std::string& table, const std::string& id)
    : std::runtime_error("配置表" + table + ".xlsx不存在id = " + id + " !") {}
