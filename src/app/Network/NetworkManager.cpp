#include "app/Network/NetworkManager.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "config/Base64.h"
#include "app/Globals.h"
#include "app/Network/RequestFeedback.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ServerBlock.h"
#include "GameSettings.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Trace.h"
#include "engine/platform/HttpClient.h"
#include "engine/log/Log.h"

namespace {

constexpr const char* kContentType = "application/json;charset=UTF-8";

void logLine(const std::string& text) {
  engine::log::info("%s", text.c_str());
  std::fflush(stdout);
}

// A payload as the trace shows it; the payload never holds the token.
nlohmann::json payloadForTrace(const std::string& payloadText) {
  return nlohmann::json::parse(payloadText, nullptr, false);
}

}  // namespace

NetworkManager::NetworkManager(const engine::HttpSettings& settings)
    : client_(engine::HttpClient::create(settings, engine::Director::get()->getMainQueue())) {}

NetworkManager::~NetworkManager() = default;

void NetworkManager::httpRegisteredHandle(const std::string& key, Handler handler) {
  if (registerName.count(key)) {
    // Two handlers for one block would silently drop one: stop at start-up instead.
    engine::log::error("Assertion failed: 重复注册处理函数！ (%s)", key.c_str());
    std::abort();
  }
  registerName[key] = std::move(handler);
}

void NetworkManager::httpSend(const std::string& route, const nlohmann::json& payload, Callback callback) {
  const std::string payloadText = payload.dump();
  const std::string& token = appModel->getGameInfoModel()->getGameToken();

  auto request = client_->createRequest();
  request->open("POST", gameSettings().GAME_LOGIN_SERVER_PORT + route);
  request->setRequestHeader("Content-Type", kContentType);
  request->setRequestHeader("token", token);
  request->setCompletion([this, route, payloadText, tokenSent = !token.empty(),
                          callback = std::move(callback)](const engine::HttpRequest& done) {
    onCompleted(done, route, payloadText, tokenSent, callback);
  });
  request->send(Base64::encode(payloadText));
}

void NetworkManager::onCompleted(const engine::HttpRequest& request, const std::string& route,
                                 const std::string& payloadText, bool tokenSent, const Callback& callback) {
  requestFeedback::hideLock();
  nlohmann::json trace = {{"route", route},
                          {"payload", payloadForTrace(payloadText)},
                          {"token", tokenSent ? "present" : "absent"},
                          {"status", request.getStatus()}};
  const int status = request.getStatus();
  if (request.getReadyState() == engine::HttpRequest::kDone && status >= 200 && status <= 206) {
    const AnswerOutcome outcome = handleAnswerText(request.getResponseText(), callback);
    trace["code"] = outcome.code;
    trace["blocks"] = outcome.blocks;
    if (!outcome.failure.empty()) trace["failure"] = outcome.failure;
  } else {
    logLine("网络连接失败");
    trace["failure"] = request.getErrorText().empty() ? "HTTP status " + std::to_string(status)
                                                       : request.getErrorText();
  }
  engine::Trace::emit("http", trace);
}

NetworkManager::AnswerOutcome NetworkManager::handleAnswerText(const std::string& responseText,
                                                               const Callback& callback) {
  AnswerOutcome outcome;
  auto fail = [&](std::string why) {
    logLine("网络应答无法使用: " + why);
    outcome.failure = std::move(why);
    return outcome;
  };

  const auto jsonText = Base64::decode(responseText);
  if (!jsonText) return fail("answer is not Base64");
  const auto answer = serverBlock::parse(*jsonText);
  if (answer.is_discarded()) return fail("answer is not JSON (or nested deeper than " + std::to_string(serverBlock::kMaxDepth) + " levels)");

  const nlohmann::json& codeValue = serverBlock::member(answer, "code");
  outcome.code = codeValue.is_null() ? "" : serverBlock::text(codeValue);
  const auto code = serverBlock::integer<long long>(codeValue);
  if (!code || *code != 0) {
    requestFeedback::showErrorTip(codeValue);
    outcome.failure = "refused";
    return outcome;
  }

  const nlohmann::json& data = serverBlock::member(answer, "data");
  if (!data.is_object()) return fail("answer carries no data blocks");
  handleBlocks(data, outcome);
  if (callback) guarded([&] { callback(HTTP_RESPONSE_SUCC); });
  return outcome;
}

void NetworkManager::handleBlocks(const nlohmann::json& data, AnswerOutcome& outcome) {
  handlingBlocks_ = true;
  for (const auto& [key, block] : data.items()) {
    outcome.blocks.push_back(key);
    auto it = registerName.find(key);
    if (it == registerName.end()) {
      logLine("警告：没有找到消息对应的处理方法: " + key);
      continue;
    }
    // A block its handler cannot take is reported and skipped; the other blocks still count.
    guarded([&] { it->second(block); });
  }
  handlingBlocks_ = false;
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
