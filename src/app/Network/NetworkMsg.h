#pragma once

// The server routes, appended to GAME_LOGIN_SERVER_PORT exactly as written (the profile route's
// double slash included: the server matches it literally).
inline constexpr const char* NETWORK_LOGIN = "/login";
inline constexpr const char* NETWORK_GETPLAYERINFO = "/kwo/user";
inline constexpr const char* NETWORK_SHOPLIST = "/kwo/shop_list";
inline constexpr const char* NETWORK_BUYGOODS = "/kwo/shop_buy";
inline constexpr const char* NETWORK_GAMECOMMIT = "/kwo/game_over";
inline constexpr const char* NETWORK_RUNSTART = "/kwo/run_start";
inline constexpr const char* NETWORK_GETRANKINFO = "/kwo/ranking";
inline constexpr const char* NETWORK_CHANGE_USERINFO = "/kwo//modify_name_or_icon";
inline constexpr const char* NETWORK_GET_SIGNSTATUS = "/kwo/sign_list";
inline constexpr const char* NETWORK_GET_SIGNGIFT = "/kwo/day_sign";
