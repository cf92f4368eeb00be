#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class HttpClient;
class HttpRequest;
struct HttpSettings;
}  // namespace engine

// Sends every request to the game server (POST of the Base64 text of the payload's JSON) and
// routes the data blocks of each answer to the handler registered for their key. Completions
// run on the main thread.
class NetworkManager {
 public:
  // Request callbacks hear HTTP_RESPONSE_SUCC only: a failed request calls nothing.
  using Callback = std::function<void(const std::string& result)>;
  using Handler = std::function<void(const nlohmann::json& block)>;

  explicit NetworkManager(const engine::HttpSettings& settings);
  ~NetworkManager();
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  // POSTs GAME_LOGIN_SERVER_PORT + route; a null payload means none and is sent as "null".
  void httpSend(const std::string& route, const nlohmann::json& payload, Callback callback = nullptr);
  // One handler per block key; a second registration of a key is a programming error.
  void httpRegisteredHandle(const std::string& key, Handler handler);

  // What became of one answer, for the trace.
  struct AnswerOutcome {
    std::string failure;              // empty when the blocks were handled
    std::string code;                 // the answer's code as sent ("" when unreadable)
    std::vector<std::string> blocks;  // the keys of its data blocks
  };
  // Handles the text of an answer that arrived with a success status: decode, check the code,
  // hand each block to its handler, then call the callback.
  AnswerOutcome handleAnswerText(const std::string& responseText, const Callback& callback);

  // A handler's event goes out once every block of the answer is stored, so a screen opened by
  // one block (the calendar by "signList") reads the others ("nowDay", "isSignOver") already.
  // Outside an answer it goes out at once.
  void dispatchAfterBlocks(const std::string& eventName);

 private:
  void onCompleted(const engine::HttpRequest& request, const std::string& route, const std::string& payloadText,
                   bool tokenSent, const Callback& callback);
  void handleBlocks(const nlohmann::json& data, AnswerOutcome& outcome);

  std::map<std::string, Handler> registerName;
  std::shared_ptr<engine::HttpClient> client_;
  bool handlingBlocks_ = false;
  std::vector<std::string> eventsAfterBlocks_;
};
