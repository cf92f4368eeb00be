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
class CommitOutbox;
class LoginSession;

// Sends every request to the game server (POST of the Base64 text of the payload's JSON) and
// routes the data blocks of each answer to the handler registered for their key. Completions
// run on the main thread. A request the server refuses for its token (none, unknown, expired)
// logs in again once and is sent once more.
class NetworkManager {
 public:
  // Request callbacks hear HTTP_RESPONSE_SUCC only: a failed request calls nothing.
  using Callback = std::function<void(const std::string& result)>;
  using Handler = std::function<void(const nlohmann::json& block)>;
  // What became of a request, for callers that must know: answered with code 0, refused by a
  // rule of the server (another code), or not heard (no connection, a cut-off or unreadable
  // answer, a server failure, a token it would not take, a "not yet"): worth sending again later.
  enum class Delivery { kDelivered, kRefused, kUnheard };
  using Settled = std::function<void(Delivery)>;
  // How the player waits: not at all, or under the request lock (a tap's request, which says in
  // a tip when the server cannot be reached).
  enum class Wait { kQuietly, kUnderLock };

  explicit NetworkManager(const engine::HttpSettings& settings);
  ~NetworkManager();
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  // POSTs GAME_LOGIN_SERVER_PORT + route; a null payload means none and is sent as "null".
  void httpSend(const std::string& route, const nlohmann::json& payload, Callback callback = nullptr,
                Wait wait = Wait::kQuietly, Settled settled = nullptr);
  // One handler per block key; a second registration of a key is a programming error.
  void httpRegisteredHandle(const std::string& key, Handler handler);

  // What became of one answer, for the trace.
  struct AnswerOutcome {
    std::string failure;              // empty when the blocks were handled
    std::string code;                 // the answer's code as sent ("" when unreadable)
    std::vector<std::string> blocks;  // the keys of its data blocks
    Delivery delivery = Delivery::kUnheard;
  };
  // Handles the text of an answer that arrived with a success status: decode, check the code,
  // hand each block to its handler, then call the callback. `takeRefusal` may claim a refused
  // code (no tip is shown for it then).
  AnswerOutcome handleAnswerText(const std::string& responseText, const Callback& callback,
                                 const std::function<bool(long long code)>& takeRefusal = nullptr);

  // A handler's event goes out once every block of the answer is stored, so a screen opened by
  // one block (the calendar by "signList") reads the others ("nowDay", "isSignOver") already.
  // Outside an answer it goes out at once.
  void dispatchAfterBlocks(const std::string& eventName);

  // False from a request that could not reach the server until one that did.
  bool isServerReachable() const { return reachable_; }

  LoginSession& loginSession() { return *loginSession_; }
  CommitOutbox& outbox() { return *outbox_; }

 private:
  struct Outgoing;
  void send(std::shared_ptr<Outgoing> request);
  void onCompleted(const engine::HttpRequest& request, const std::shared_ptr<Outgoing>& outgoing);
  // Logs in again and repeats the request once; true when it took that path.
  bool repeatAfterLogin(const std::shared_ptr<Outgoing>& outgoing, long long code);
  void handleBlocks(const nlohmann::json& data, AnswerOutcome& outcome);
  void setReachable(bool reachable);

  std::map<std::string, Handler> registerName;
  std::shared_ptr<engine::HttpClient> client_;
  bool handlingBlocks_ = false;
  std::vector<std::string> eventsAfterBlocks_;
  bool reachable_ = true;
  std::unique_ptr<LoginSession> loginSession_;
  std::unique_ptr<CommitOutbox> outbox_;
};
