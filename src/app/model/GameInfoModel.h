#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/model/RankRecord.h"

// State of the running game and of the current run, plus the stored records and switches.
class GameInfoModel {
 public:
  void setCurrSceneType(const std::string& t) { currSceneType = t; }
  // Gives an empty string until a scene type has been set.
  std::string getCurrSceneType() const { return currSceneType.value_or(""); }
  void setGameToken(const std::string& t) { gameToken = t; }
  // TaskMediator takes an empty token as a reason to skip its achievement check.
  const std::string& getGameToken() const { return gameToken; }
  // A double picks this overload and always sets a time; the JSON overload can also clear it.
  void setCurrServerTime(double t) { currServeTime = t; }
  // The "time" block; a value that is not a number leaves the time absent.
  void setCurrServerTime(const nlohmann::json& t);
  // May be empty, so test it before use.
  std::optional<double> getCurrServerTime() const { return currServeTime; }

  void setCurrGameScore(double score);
  double getCurrGameScore() const { return gameScore; }
  void setBestGameScore(double score);
  int getBestGameScore() const;
  void addTotalGameScore(double score);
  int getTotalGameScore() const;
  void addTotalGameDeath(int count);
  int getTotalGameDeath() const;
  void setCurrSpeedUpTime(double seconds);
  double getCurrSpeedUpTime() const { return currSpeedTime; }
  int getBestSpeedUpTime() const;
  void setCurrGameFlyDistance(double d) { flyDistance = d; }
  double getCurrGameFlyDistance() const { return flyDistance; }
  void setCurrGameGetCoinNum(int n) { currCoinNum = n; }
  int getCurrGameGetCoinNum() const { return currCoinNum; }

  void addCurrGameDeathCount() { ++currGameDeathCount; }
  int getCurrGameDeathCount() const { return currGameDeathCount; }
  // A new run's result is its own from the start, whatever the last run left: a run that ends
  // without a crash (quit, or a replay's last tick) reports what it flew, not the one before.
  void clearCurrGameResult() {
    gameScore = flyDistance = 0;
    currCoinNum = currGameDeathCount = 0;
  }
  void addCurrVideoReliverCount();
  void removeCurrVideoReliverCount();
  int getCurrVideoReliverCount() const;
  void clearCurrVideoReliverCount();

  void addPropToCurrSaved(int propType);
  void deleteLastPropOfSaved();
  // Oldest first. This is a reference to the live list, so adding or deleting a prop changes what
  // the caller sees; copy it to keep it.
  const std::vector<int>& getCurrSavedPropType() const { return currSavePropVector; }
  void clearAllSavePropTtpe() { currSavePropVector.clear(); }

  void setIsLineReward(bool v) { isLineReward = v; }
  bool getIsLineReward() const { return isLineReward; }
  void setCurrMusicIsOn(bool on);
  bool getCurrMusicIsOn() const;
  void setCurrVibrateIsOn(bool on);
  bool getCurrVibrateIsOn() const;

  // Server rank entries (uid, nickname, score, ranking, icon) to records sorted by rank.
  void setGameEndUsersRankInfo(const nlohmann::json& entries);
  const std::vector<RankRecord>& getGameEndUsersRankInfo() const { return gameEndUsersInfo; }

  // The server's ticket for the next run: its id and the seed it chose. A run takes it as it
  // starts, so each ticket serves one run.
  struct RunTicket {
    std::string runId;
    std::uint64_t seed = 0;
  };
  void setRunTicket(RunTicket ticket) { runTicket = std::move(ticket); }
  std::optional<RunTicket> takeRunTicket() { return std::exchange(runTicket, std::nullopt); }
  bool hasRunTicket() const { return runTicket.has_value(); }

 private:
  std::optional<std::string> currSceneType;
  std::string gameToken;
  std::optional<double> currServeTime;
  double gameScore = 0;
  double flyDistance = 0;
  double currSpeedTime = 0;
  int currCoinNum = 0;
  int currGameDeathCount = 0;
  std::vector<int> currSavePropVector;
  int maxPropNum = 3;
  bool isLineReward = false;
  std::vector<RankRecord> gameEndUsersInfo;
  std::optional<RunTicket> runTicket;
};
