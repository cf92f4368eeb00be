// A new player's journey (launch → run → result → home with three achievements reached) through
// a network that breaks one request of it, against the real server behind a fault proxy. Once the
// network is back, the server holds exactly what the player earned and the header shows it; every
// reward dialog shown was paid.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/Network/CommitOutbox.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/mediator/GameMediator.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ReadWriter.h"
#include "app/model/TaskInfoModel.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netLogin.h"
#include "app/views/AppView.h"
#include "app/views/game/GameResultLayer.h"
#include "app/views/shop/shopBuySuccessDialog.h"
#include "config/ConfigList.h"
#include "e2e/CourseSeed.h"
#include "engine/core/Clock.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/HttpClient.h"
#include "engine/ui/Menu.h"
#include "server/GameServer.h"
#include "support/FaultProxy.h"
#include "support/GameHarness.h"
#include "support/NodeTaps.h"

namespace {

namespace fs = std::filesystem;
using Fault = FaultProxy::Fault;

struct FaultCase {
  Fault fault;
  int request;  // 1 login, 2 player, 3 the run's result, 4..6 the three achievement payouts
};

std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
  static const char* const names[] = {"Pass", "Refused", "ResetMidAnswer", "Unavailable", "Stall", "AnswerLost"};
  return std::string(names[static_cast<int>(info.param.fault)]) + "AtRequest" + std::to_string(info.param.request);
}

// The game's timeouts are cut so that a stall costs a fraction of a second; the stall itself
// outlasts them as the 10 s one outlasts the game's own.
constexpr double kTimeout = 0.4;
constexpr auto kStall = std::chrono::milliseconds(2000);

struct Account {
  long long gold = -1;
  double bestScore = -1;
  int commitsKept = -1;
};

class FaultJourneyTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("updraft-fault-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    game = std::make_unique<GameHarness>("fault-journey", false);
    updraft::server::ServerSettings settings;
    settings.databasePath = (dir_ / "server.db").string();
    // The server judges flight by the game's clock, as the embedded one does.
    settings.now = [] { return static_cast<std::int64_t>(engine::Clock::nowWholeSeconds()); };
    server_ = updraft::server::GameServer::start(settings);
    proxy = std::make_unique<FaultProxy>(server_->port(), kStall);
    gameSettings().server = proxy->url();
    gameSettings().httpConnectTimeout = gameSettings().httpReadTimeout = gameSettings().httpDeadline = kTimeout;
    gameSettings().retryFirstSeconds = 0.2;
    gameSettings().retryLongestSeconds = 1;
    game->start({"kSceneNone"});
  }
  void TearDown() override {
    game.reset();
    proxy.reset();
    server_.reset();
    gameSettings() = GameSettings{};
    fs::remove_all(dir_);
  }

  // Steps frames, in real time for the answers, until done holds; false after 20 real seconds.
  template <class Condition>
  bool frameUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      game->step();
      closeRewardDialog();
      if (engine::HttpClient::outstandingRequests() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Counts each dialog once and taps its OK button every frame, as an impatient player would:
  // the first taps fall within the moment the dialog ignores them.
  void closeRewardDialog() {
    auto shop = appView ? appView->getMediator("ShopMediator") : nullptr;
    auto dialog =
        shop ? std::dynamic_pointer_cast<shopBuySuccessDialog>(shop->getControllView("buySuccessLayer")) : nullptr;
    if (!dialog) return;
    if (counted_.lock() != dialog) {
      dialogStars += dialog->getItemNum();
      counted_ = dialog;
    }
    tapOn(*game, *dialog->getOkButton());
  }
  std::shared_ptr<GameMediator> run() const {
    return std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
  }
  GameInfoModel& info() const { return *appModel->getGameInfoModel(); }
  bool playerArrived() const {
    for (const auto& r : game->traceOf("http"))
      if (r["route"] == "/kwo/user" && r.value("code", "") == "0") return true;
    return false;
  }
  bool settled() const {
    return networkManager->outbox().entries().empty() && engine::HttpClient::outstandingRequests() == 0;
  }
  long long owedForAchievements() const {
    long long stars = 0;
    for (const auto& [id, row] : extraConfig->AchievementConfig().rows())
      if (appModel->getTaskInfoModel()->getCurrTaskInfoComplate(id)) stars += parseConfigGift(row.gift).count;
    return stars;
  }
  int achievementsReached() const {
    int reached = 0;
    for (const auto& [id, row] : extraConfig->AchievementConfig().rows())
      reached += appModel->getTaskInfoModel()->getCurrTaskInfoComplate(id);
    return reached;
  }
  // What the server's own database holds for the one account.
  Account account() const {
    Account out;
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir_ / "server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* row = nullptr;
    // The run flies without a ticket: its score is kept as an unverified one.
    sqlite3_prepare_v2(db,
                       "SELECT gold, max(coalesce(best_score, 0), coalesce(unverified_best, 0)),"
                       " (SELECT count(*) FROM commit_outcome) FROM account",
                       -1, &row, nullptr);
    if (sqlite3_step(row) == SQLITE_ROW) {
      out.gold = sqlite3_column_int64(row, 0);
      out.bestScore = sqlite3_column_double(row, 1);
      out.commitsKept = sqlite3_column_int(row, 2);
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
    return out;
  }

  std::unique_ptr<GameHarness> game;
  std::unique_ptr<FaultProxy> proxy;
  long long dialogStars = 0;

 private:
  fs::path dir_;
  std::unique_ptr<updraft::server::GameServer> server_;
  std::weak_ptr<shopBuySuccessDialog> counted_;
};

TEST_P(FaultJourneyTest, WhatThePlayerEarnedArrivesOnceAndEveryDialogWasPaid) {
  const FaultCase c = GetParam();
  proxy->setPlan([c](int request) { return request == c.request ? c.fault : Fault::kPass; });

  // Launch: the login and the player (retried in the background when the network drops them).
  game->step(4);
  netLogin::login();
  ASSERT_TRUE(frameUntil([&] { return playerArrived(); })) << "the player never arrived";
  // Totals that reach three achievements: 200 m, 5 deaths, 60 s of boost.
  readWriter->setInteger("game_bestscore", 200);
  readWriter->setInteger("game_totaldeath", 4);
  readWriter->setInteger("game_bestspeedup", 60);

  // A run on a course of its own: the first crash offers a relive, the offer lapses, the
  // interstitial ends the run on its result.
  flyFromCourseSeed(kJourneyCourse);
  info().setCurrSceneType(GameConfig::sceneConfig::kSceneGame);
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
  game->step(4);
  auto mediator = run();
  ASSERT_NE(mediator, nullptr);
  ASSERT_TRUE(frameUntil([&] { return mediator->getGameResultLayer() != nullptr; })) << "the run never ended";
  const double score = info().getCurrGameScore();
  const int runStars = info().getCurrGameGetCoinNum();
  ASSERT_GT(score, 0);

  // Home: the achievements are found and paid, each dialog shown once its payout is answered.
  game->tap(88, 110);
  game->step(4);
  ASSERT_EQ(info().getCurrSceneType(), GameConfig::sceneConfig::kSceneLogin);
  ASSERT_EQ(achievementsReached(), 3);
  ASSERT_TRUE(frameUntil([&] { return proxy->seen().size() >= 6 || settled(); }));

  proxy->networkBack();
  ASSERT_TRUE(frameUntil([&] { return settled() && dialogStars == owedForAchievements(); }))
      << networkManager->outbox().entries().size() << " commits waiting, " << dialogStars << " stars shown";
  game->advance(0.5);

  const auto seen = proxy->seen();
  ASSERT_GE(seen.size(), static_cast<std::size_t>(c.request));
  const char* const journey[] = {"/login",         "/kwo/user",      "/kwo/game_over",
                                 "/kwo/game_over", "/kwo/game_over", "/kwo/game_over"};
  const auto faulted = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.request == c.request; });
  EXPECT_EQ(faulted->fault, c.fault);
  // The ticket for the next run is asked for once a commit is answered, so on a slow machine it may
  // take a commit's place in the order; a fault there must lose nothing either.
  if (c.fault != Fault::kRefused && faulted->path != "/kwo/run_start") {
    EXPECT_EQ(faulted->path, journey[c.request - 1]) << "the fault met its request";
  }

  const Account held = account();
  EXPECT_EQ(held.gold, runStars + owedForAchievements()) << "nothing lost, nothing twice";
  EXPECT_EQ(held.bestScore, score);
  EXPECT_EQ(held.commitsKept, 4) << "one run and three payouts";
  EXPECT_EQ(dialogStars, owedForAchievements()) << "the dialogs claimed what was paid";
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().coinNum, held.gold) << "the header ends on the server's total";
}

std::vector<FaultCase> everyFaultAtEveryRequest() {
  std::vector<FaultCase> cases;
  for (Fault fault : {Fault::kRefused, Fault::kResetMidAnswer, Fault::kUnavailable, Fault::kStall, Fault::kAnswerLost})
    for (int request = 1; request <= 6; ++request) cases.push_back({fault, request});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Network, FaultJourneyTest, ::testing::ValuesIn(everyFaultAtEveryRequest()), caseName);

}  // namespace
