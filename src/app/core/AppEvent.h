#pragma once

// The names of every event the game dispatches. Each string equals its constant name, except
// NTF_UPDATE_USERINFO, whose string has always been "NTF_UPDATE_USERINF": listeners must use the
// constant, never a literal.
class AppEvent {
 public:
  static constexpr const char* NTF_CHANGE_SCENE = "NTF_CHANGE_SCENE";
  static constexpr const char* NTF_WATCH_VIDEO_END = "NTF_WATCH_VIDEO_END";
  static constexpr const char* NTF_VIDEO_NOT_LOAD = "NTF_VIDEO_NOT_LOAD";
  static constexpr const char* NTF_WATCH_INTERSTITLAL_VIDEO_END = "NTF_WATCH_INTERSTITLAL_VIDEO_END";
  static constexpr const char* NTF_WATCH_INTERSTITIALAD = "NTF_WATCH_INTERSTITIALAD";
  static constexpr const char* NTF_OPEN_GAME_RELIVER_LAYER = "NTF_OPEN_GAME_RELIVER_LAYER";
  static constexpr const char* NTF_OPEN_GAME_RESULT = "NTF_OPEN_GAME_RESULT";
  static constexpr const char* NTF_PROP_USE_SUCCUSS = "NTF_PROP_USE_SUCCUSS";
  static constexpr const char* NTF_GAME_PROP_USE_END = "NTF_GAME_PROP_USE_END";
  static constexpr const char* NTF_GET_GAME_END_RESULT_SUCCESS = "NTF_GET_GAME_END_RESULT_SUCCESS";
  static constexpr const char* NTF_UPDATE_USERINFO = "NTF_UPDATE_USERINF";
  static constexpr const char* NTF_OPEN_USERINFO_LAYER = "NTF_OPEN_USERINFO_LAYER";
  static constexpr const char* NTF_OPEN_SHOPLAYER = "NTF_OPEN_SHOPLAYER";
  static constexpr const char* NTF_CLOSE_SHOPLAYER = "NTF_CLOSE_SHOPLAYER";
  static constexpr const char* NTF_OPEN_SHOPCONFIG_LAYER = "NTF_OPEN_SHOPCONFIG_LAYER";
  static constexpr const char* NTF_SHOPBUY_SUCCESS = "NTF_SHOPBUY_SUCCESS";
  static constexpr const char* NTF_OPEN_GETPROP = "NTF_OPEN_GETPROP";
  static constexpr const char* NTF_OPEN_AUTO_START = "NTF_OPEN_AUTO_START";
  static constexpr const char* NTF_INIT_AUTOSTART_DATA = "NTF_INIT_AUTOSTART_DATA";
  static constexpr const char* NTF_GET_PROP_REWARD_SUCCESS = "NTF_GET_PROP_REWARD_SUCCESS";
  static constexpr const char* EVT_OPEN_PROP_REWARD_LAYER = "EVT_OPEN_PROP_REWARD_LAYER";
  static constexpr const char* EVT_GET_SIGN_STATUS_SUCCESS = "EVT_GET_SIGN_STATUS_SUCCESS";
  // Whether a sign-in day can be taken now changed (SignModel::isSignOpen).
  static constexpr const char* NTF_SIGN_OPEN_CHANGED = "NTF_SIGN_OPEN_CHANGED";
  static constexpr const char* NTF_OPEN_RANK_LAYER = "NTF_OPEN_RANK_LAYER";
  static constexpr const char* NTF_SWITCH_RANK_BTN = "NTF_SWITCH_RANK_BTN";
  static constexpr const char* NTF_OPEN_TASKLAYER = "NTF_OPEN_TASKLAYER";
  static constexpr const char* NTF_CHANGE_EXTENSION_LAYER = "NTF_CHANGE_EXTENSION_LAYER";
  static constexpr const char* NTF_SWITCH_NEXT_GUIDELAYER = "NTF_SWITCH_NEXT_GUIDELAYER";
  static constexpr const char* VIEW_BUTTON_CLICK = "VIEW_BUTTON_CLICK";
  static constexpr const char* NTF_SEND_MICROPHONE_VOLUNE = "NTF_SEND_MICROPHONE_VOLUNE";
  // The server went out of reach or came back (NetworkManager::isServerReachable).
  static constexpr const char* NTF_SERVER_REACHABLE_CHANGED = "NTF_SERVER_REACHABLE_CHANGED";
  // The plane was destroyed: the run's result so far is kept in the outbox.
  static constexpr const char* NTF_GAME_PLANE_DESTROYED = "NTF_GAME_PLANE_DESTROYED";
  // The program is about to end (the pause overlay's quit, the window's close button).
  static constexpr const char* NTF_GAME_QUIT = "NTF_GAME_QUIT";
  // An achievement's payout had its first answer; payload `taskId` and `credited` ("delivered",
  // "refused", or "pending" while it waits in the outbox for the network).
  static constexpr const char* NTF_REWARD_COMMIT_SETTLED = "NTF_REWARD_COMMIT_SETTLED";
};
