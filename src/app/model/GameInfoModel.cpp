/*
 * Splits game state between memory and the store: values of the current run sit in members, while
 * records, switches and the revive counter go through readWriter under fixed keys. Record getters
 * read the store on each call, so there is no second copy to keep in step. Setting a run's score
 * or speed-up time also raises the matching record when it is beaten. Records are stored as whole
 * numbers.
 */
#include "app/model/GameInfoModel.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/model/ReadWriter.h"
#include "app/model/ServerBlock.h"

namespace {
// Changing a key makes the values already stored under it read as their defaults.
const char* kBest = "game_bestscore";
const char* kTotal = "game_totalscore";
const char* kDeaths = "game_totaldeath";
const char* kBestSpeed = "game_bestspeedup";
// Has to stay below one frame: a run a full frame short of 4 s gives 3.983 + 0.008 = 3.991 and
// still counts as 3.
constexpr double kHalfFrame = 0.5 / 60;
const char* kMusic = "Musicon";
const char* kShake = "shakeon";
const char* kRelive = "curr_watchvideo_count";
}  // namespace

void GameInfoModel::setCurrServerTime(const nlohmann::json& t) { currServeTime = serverBlock::number(t); }

void GameInfoModel::setCurrGameScore(double score) {
  gameScore = score;
  // The unrounded score meets a whole record: with a best of 120, a score of 120.5 passes and
  // writes 120 again, which changes nothing.
  if (score > getBestGameScore()) setBestGameScore(score);
}

// Overwrites without comparing, so a direct call can lower the record; the comparison is in
// setCurrGameScore.
void GameInfoModel::setBestGameScore(double score) {
  readWriter->setInteger(kBest, static_cast<int>(std::trunc(score)));
}
int GameInfoModel::getBestGameScore() const { return readWriter->getInteger(kBest, 0); }
// The fraction is cut at each addition and not carried over: 100 + 12.9 is stored as 112.
void GameInfoModel::addTotalGameScore(double score) {
  readWriter->setInteger(kTotal, static_cast<int>(std::trunc(readWriter->getInteger(kTotal, 0) + score)));
}
int GameInfoModel::getTotalGameScore() const { return readWriter->getInteger(kTotal, 0); }
void GameInfoModel::addTotalGameDeath(int count) {
  readWriter->setInteger(kDeaths, readWriter->getInteger(kDeaths, 0) + count);
}
int GameInfoModel::getTotalGameDeath() const { return readWriter->getInteger(kDeaths, 0); }

void GameInfoModel::setCurrSpeedUpTime(double seconds) {
  currSpeedTime = seconds;
  // The run adds up 1/60 s per frame, so 4 s flown can sum to 3.99999: half a frame more keeps
  // the whole seconds the player flew.
  const int whole = static_cast<int>(std::floor(seconds + kHalfFrame));
  if (getBestSpeedUpTime() < whole) readWriter->setInteger(kBestSpeed, whole);
}
int GameInfoModel::getBestSpeedUpTime() const { return readWriter->getInteger(kBestSpeed, 0); }

// Kept in the store, so the count outlasts the run until it is cleared.
void GameInfoModel::addCurrVideoReliverCount() { readWriter->setInteger(kRelive, getCurrVideoReliverCount() + 1); }
void GameInfoModel::removeCurrVideoReliverCount() { readWriter->setInteger(kRelive, getCurrVideoReliverCount() - 1); }
int GameInfoModel::getCurrVideoReliverCount() const { return readWriter->getInteger(kRelive, 0); }
void GameInfoModel::clearCurrVideoReliverCount() { readWriter->setInteger(kRelive, 0); }

// The newest is at the back and the oldest drops out first: with a limit of 3, adding 4 to 1, 2, 3
// leaves 2, 3, 4, and deleteLastPropOfSaved then takes the 4.
void GameInfoModel::addPropToCurrSaved(int propType) {
  currSavePropVector.push_back(propType);
  while (static_cast<int>(currSavePropVector.size()) > maxPropNum) currSavePropVector.erase(currSavePropVector.begin());
}

void GameInfoModel::deleteLastPropOfSaved() {
  if (!currSavePropVector.empty()) currSavePropVector.pop_back();
}

void GameInfoModel::setCurrMusicIsOn(bool on) { readWriter->setBool(kMusic, on); }
// On until a value is stored; vibration likewise.
bool GameInfoModel::getCurrMusicIsOn() const { return readWriter->getBool(kMusic, true); }
void GameInfoModel::setCurrVibrateIsOn(bool on) { readWriter->setBool(kShake, on); }
bool GameInfoModel::getCurrVibrateIsOn() const { return readWriter->getBool(kShake, true); }

void GameInfoModel::setGameEndUsersRankInfo(const nlohmann::json& entries) {
  gameEndUsersInfo = sortedRankRecords(entries);
}
