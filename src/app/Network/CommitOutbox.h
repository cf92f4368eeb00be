#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Network/Backoff.h"
#include "app/Network/NetworkManager.h"

// Everything that credits the player (a run's result, an achievement's stars) as commits kept in
// the store until the server answers them for good: code 0, or a refusal by one of its rules.
// Each carries an id of its own, which the server applies once, so sending again after a lost
// answer never credits twice. Commits go out one at a time, oldest first (so the last answer
// holds the server's latest total); one the network drops is sent again after a growing wait,
// at once when another request gets through, and at the next launch after the login.
class CommitOutbox {
 public:
  // What lets the server fly a run again: the ticket it flew on and its input log. Empty for a
  // run without a ticket, which counts as unverified.
  struct RunProof {
    std::string runId;
    std::string log;  // the encoded log's bytes
  };
  struct Entry {
    std::string id;
    double score = 0;
    int gold = 0;
    int taskId = 0;     // the achievement it pays; 0 for a run
    bool held = false;  // a run that may still go on: kept, not sent
    std::string runId;
    std::string log;  // Base64 of the run's input log, with its runId
  };

  explicit CommitOutbox(NetworkManager& network);
  ~CommitOutbox();
  CommitOutbox(const CommitOutbox&) = delete;
  CommitOutbox& operator=(const CommitOutbox&) = delete;

  // A fresh id from the system's secure random source.
  static std::string newId();

  // Queues a commit; it goes out when its turn comes. Returns its id.
  std::string post(double score, int gold, int taskId = 0);
  // A run's result so far, kept under the run's id but not sent: the plane may still be relived.
  void hold(const std::string& id, double score, int gold);
  // The run is over: its final result goes out, with the proof of a run flown on a ticket.
  void release(const std::string& id, double score, int gold, const RunProof& proof = {});

  // Commits go out while the game holds a token. After the first login of a launch (start), runs
  // held by an earlier launch are over and go out too.
  void start();
  // Sends the next commit now if it was waiting for the network.
  void tryNow();

  const std::vector<Entry>& entries() const { return entries_; }
  // A commit is out and not yet answered.
  bool sending() const { return sending_; }
  // A change to the commits is on its way to the disk; nothing goes out until it is there.
  bool saving() const { return savesUnwritten_ > 0; }

 private:
  void put(Entry entry);
  void save();
  void pump();
  void settled(const std::string& id, NetworkManager::Delivery delivery);
  void tellReward(const Entry& entry, const char* credited);

  NetworkManager& network_;
  std::vector<Entry> entries_;
  std::set<std::string> heldThisLaunch_;
  std::set<std::string> told_;  // achievement payouts whose first answer was told
  Backoff backoff_;
  bool started_ = false;
  bool sending_ = false;
  bool waiting_ = false;    // a retry is scheduled
  int savesUnwritten_ = 0;  // saves handed to the store's writer and not yet on disk
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
