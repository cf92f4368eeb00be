/*
 * Carries a request from route and payload to an answer applied to the game. httpSend() packs it
 * into an Outgoing, send() posts it as Base64 with the current token, and onCompleted() turns
 * status and answer into a Delivery for the settled callback. In between, handleAnswerText()
 * judges the code and handleBlocks() gives each data block to its registered handler. A refused
 * token takes a detour through loginSession_, after which the same Outgoing is sent once more.
 */
#include "app/Network/NetworkManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/Network/CommitOutbox.h"
#include "app/Network/LoginSession.h"
#include "app/Network/NetworkMsg.h"
#include "app/Network/RequestFeedback.h"
#include "app/core/AppEvent.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ServerBlock.h"
#include "config/Base64.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Trace.h"
#include "engine/log/Log.h"
#include "engine/platform/HttpClient.h"

namespace {

constexpr const char* kContentType = "application/json;charset=UTF-8";

void logLine(const std::string& text) {
  engine::log::info("%s", text.c_str());
  std::fflush(stdout);
}

// A payload as the trace shows it; the payload never holds the token. A commit's id is random
// by design and left out, so that the trace replays run after run.
nlohmann::json payloadForTrace(const std::string& payloadText) {
  auto payload = nlohmann::json::parse(payloadText, nullptr, false);
  if (payload.is_object()) payload.erase("commitId");
  return payload;
}

// Codes of a token the server does not take: none sent, unknown, expired.
bool isTokenRefusal(long long code) { return code == 101 || code == 102 || code == 103; }
// Compared with the code inside the answer, not with the HTTP status.
constexpr long long kServerFailure = 500;
// The server will take the request later (a commit over its pace): sent again, without a tip.
constexpr long long kNotYet = 202;

// A status that says the server (or what stands in front of it) could not answer now.
bool isPassingFailure(int status) { return status == 0 || status == 408 || status == 429 || status >= 500; }

}  // namespace

// Shared between the request's completion and a login it may wait for. The payload is kept as text
// so that a repeat sends the same content, a commit's id included.
struct NetworkManager::Outgoing {
  std::string route;
  std::string payloadText;
  Callback callback;
  Wait wait = Wait::kQuietly;
  Settled settled;
  bool repeated = false;  // already sent again after a fresh login
};

// Both helpers receive *this while it is still being built, so their constructors may do no more
// than keep the reference.
NetworkManager::NetworkManager(const engine::HttpSettings& settings)
    : client_(engine::HttpClient::create(settings, engine::Director::get()->getMainQueue())),
      loginSession_(std::make_unique<LoginSession>(*this)),
      outbox_(std::make_unique<CommitOutbox>(*this)) {}

NetworkManager::~NetworkManager() = default;

void NetworkManager::httpRegisteredHandle(const std::string& key, Handler handler) {
  if (registerName.count(key)) {
    // Two handlers for one block would silently drop one: stop at start-up instead.
    engine::log::error("Assertion failed: 重复注册处理函数！ (%s)", key.c_str());
    std::abort();
  }
  registerName[key] = std::move(handler);
}

void NetworkManager::httpSend(const std::string& route, const nlohmann::json& payload, Callback callback, Wait wait,
                              Settled settled) {
  auto outgoing = std::make_shared<Outgoing>();
  outgoing->route = route;
  outgoing->payloadText = payload.dump();
  outgoing->callback = std::move(callback);
  outgoing->wait = wait;
  outgoing->settled = std::move(settled);
  send(std::move(outgoing));
  // Shown here and not in send(), so a repeat after a fresh login runs without the lock.
  if (wait == Wait::kUnderLock) requestFeedback::showLock();
}

void NetworkManager::send(std::shared_ptr<Outgoing> outgoing) {
  // Read at each sending, so a repeat carries the token of the fresh login.
  const std::string& token = appModel->getGameInfoModel()->getGameToken();
  auto request = client_->createRequest();
  request->open("POST", gameSettings().GAME_LOGIN_SERVER_PORT + outgoing->route);
  request->setRequestHeader("Content-Type", kContentType);
  request->setRequestHeader("token", token);
  // Encoded before outgoing is moved into the completion below, which leaves the pointer empty.
  const std::string body = Base64::encode(outgoing->payloadText);
  request->setCompletion(
      [this, outgoing = std::move(outgoing)](const engine::HttpRequest& done) { onCompleted(done, outgoing); });
  request->send(body);
}

void NetworkManager::onCompleted(const engine::HttpRequest& request, const std::shared_ptr<Outgoing>& outgoing) {
  requestFeedback::hideLock();
  const auto& tokenHeader = request.getRequestHeaders();
  const bool tokenSent = std::any_of(tokenHeader.begin(), tokenHeader.end(),
                                     [](const auto& h) { return h.first == "token" && !h.second.empty(); });
  nlohmann::json trace = {{"route", outgoing->route},
                          {"payload", payloadForTrace(outgoing->payloadText)},
                          {"token", tokenSent ? "present" : "absent"},
                          {"status", request.getStatus()}};
  const int status = request.getStatus();
  Delivery delivery = Delivery::kUnheard;
  bool repeating = false;
  if (request.getReadyState() == engine::HttpRequest::kDone && status >= 200 && status <= 206) {
    const auto takeRefusal = [&](long long code) {
      if (!isTokenRefusal(code)) return false;
      repeating = repeatAfterLogin(outgoing, code);
      return repeating;
    };
    const AnswerOutcome outcome = handleAnswerText(request.getResponseText(), outgoing->callback, takeRefusal);
    trace["code"] = outcome.code;
    trace["blocks"] = outcome.blocks;
    if (!outcome.failure.empty()) trace["failure"] = outcome.failure;
    delivery = outcome.delivery;
    // Only an answer with a code counts as the server's. A web page sent with status 200 by
    // something in between is not Base64, leaves the code empty and marks the server unreachable.
    setReachable(!outcome.code.empty());
  } else {
    logLine("网络连接失败");
    trace["failure"] =
        request.getErrorText().empty() ? "HTTP status " + std::to_string(status) : request.getErrorText();
    // A 503 is unheard and may be sent again; a 404 is a refusal, and the server still counts as
    // reachable.
    delivery = isPassingFailure(status) ? Delivery::kUnheard : Delivery::kRefused;
    setReachable(!isPassingFailure(status));
    if (!reachable_ && outgoing->wait == Wait::kUnderLock) requestFeedback::showUnreachableTip();
  }
  engine::Trace::emit("http", trace);
  // While a repeat is under way the request is not settled; the second attempt or the failed login
  // reports instead.
  if (!repeating && outgoing->settled) guarded([&] { outgoing->settled(delivery); });
}

bool NetworkManager::repeatAfterLogin(const std::shared_ptr<Outgoing>& outgoing, long long code) {
  // One repeat at most, so a token refused again straight after a login cannot loop. The login
  // itself is left out because it would wait for its own end: logInAgain() only queues the caller
  // while a login is out.
  if (outgoing->repeated || outgoing->route == NETWORK_LOGIN) return false;
  logLine("token refused (code " + std::to_string(code) + "): logging in again for " + outgoing->route);
  outgoing->repeated = true;
  loginSession_->logInAgain([this, outgoing](bool loggedIn) {
    if (loggedIn) {
      send(outgoing);
    } else if (outgoing->settled) {
      // Unheard rather than refused, so that the outbox keeps a commit and tries it again later.
      guarded([&] { outgoing->settled(Delivery::kUnheard); });
    }
  });
  return true;
}

void NetworkManager::setReachable(bool reachable) {
  if (reachable == reachable_) return;
  reachable_ = reachable;
  engine::log::info("server %s", reachable ? "reachable again" : "cannot be reached");
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_SERVER_REACHABLE_CHANGED);
  // When the answer is the outbox's own, this does nothing, as waiting_ is false while a commit is
  // out.
  if (reachable) outbox_->tryNow();
}

NetworkManager::AnswerOutcome NetworkManager::handleAnswerText(const std::string& responseText,
                                                               const Callback& callback,
                                                               const std::function<bool(long long)>& takeRefusal) {
  AnswerOutcome outcome;
  auto fail = [&](std::string why) {
    logLine("网络应答无法使用: " + why);
    outcome.failure = std::move(why);
    return outcome;
  };

  const auto jsonText = Base64::decode(responseText);
  if (!jsonText) return fail("answer is not Base64");
  const auto answer = serverBlock::parse(*jsonText);
  if (answer.is_discarded())
    return fail("answer is not JSON (or nested deeper than " + std::to_string(serverBlock::kMaxDepth) + " levels)");

  const nlohmann::json& codeValue = serverBlock::member(answer, "code");
  outcome.code = codeValue.is_null() ? "" : serverBlock::text(codeValue);
  const auto code = serverBlock::integer<long long>(codeValue);
  if (!code || *code != 0) {
    outcome.failure = "refused";
    // Leaves before the tip and the delivery are decided, because the request is going out again.
    if (code && takeRefusal && takeRefusal(*code)) return outcome;
    if (code != kNotYet) requestFeedback::showErrorTip(codeValue);
    // Codes 500, 202 and 101 to 103, or no usable code, leave the request open for another try.
    // Any other nonzero code is final, and the outbox then erases the commit.
    const bool passing = !code || *code == kServerFailure || *code == kNotYet || isTokenRefusal(*code);
    outcome.delivery = passing ? Delivery::kUnheard : Delivery::kRefused;
    return outcome;
  }

  // The answer was applied, whatever its blocks hold.
  outcome.delivery = Delivery::kDelivered;
  const nlohmann::json& data = serverBlock::member(answer, "data");
  // fail() leaves the delivery as set above, so code 0 without data still settles as delivered.
  // The callback is skipped, though, and sees only answers whose blocks were handled.
  if (!data.is_object()) return fail("answer carries no data blocks");
  handleBlocks(data, outcome);
  if (callback) guarded([&] { callback(HTTP_RESPONSE_SUCC); });
  return outcome;
}

void NetworkManager::handleBlocks(const nlohmann::json& data, AnswerOutcome& outcome) {
  // While this is set, dispatchAfterBlocks() queues its events, so listeners find the blocks of
  // the whole answer applied and not just the first few.
  handlingBlocks_ = true;
  for (const auto& [key, block] : data.items()) {
    outcome.blocks.push_back(key);
    auto it = registerName.find(key);
    if (it == registerName.end()) {
      logLine("警告：没有找到消息对应的处理方法: " + key);
      continue;
    }
    // A block its handler cannot take is reported and skipped; the other blocks still count.
    guarded([&, &block = block] { it->second(block); });
  }
  handlingBlocks_ = false;
  // The flag is cleared and the list taken out before the loop, so a listener that calls
  // dispatchAfterBlocks() dispatches at once and does not grow the list being walked.
  auto events = std::move(eventsAfterBlocks_);
  eventsAfterBlocks_.clear();
  for (const auto& name : events) guarded([&] { eventDispatcher->dispatchCustomEvent(name); });
}

void NetworkManager::dispatchAfterBlocks(const std::string& eventName) {
  if (handlingBlocks_) {
    eventsAfterBlocks_.push_back(eventName);
    return;
  }
  eventDispatcher->dispatchCustomEvent(eventName);
}
