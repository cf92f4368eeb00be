/*
 * Keeps the commits as a list mirrored in the store as one JSON text. A change enters through
 * put(), save() hands the whole list to the disk writer, and pump() sends the first entry that is
 * not held once the write has reported. The answer comes back to settled(), which either starts a
 * wait or erases the entry and pumps again. sending_, waiting_ and savesUnwritten_ are pump()'s
 * gates, so code that opens one must see that pump() runs again, or the queue stands still.
 */
#include "app/Network/CommitOutbox.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ReadWriter.h"
#include "app/net/netGameCommit.h"
#include "config/Base64.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Trace.h"
#include "engine/log/Log.h"
#include "engine/platform/SecureRandom.h"

namespace {

constexpr const char* kStoreKey = "commit_outbox";

nlohmann::json toJson(const CommitOutbox::Entry& e) {
  nlohmann::json entry = {{"id", e.id}, {"score", e.score}, {"gold", e.gold}, {"task", e.taskId}, {"held", e.held}};
  if (!e.runId.empty()) {
    entry["run"] = e.runId;
    entry["log"] = e.log;
  }
  return entry;
}

// Entries that cannot be read are dropped alone (and said so): one bad entry keeps the rest.
std::vector<CommitOutbox::Entry> parseEntries(const std::string& text) {
  std::vector<CommitOutbox::Entry> out;
  if (text.empty()) return out;
  const auto list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) {
    engine::log::warn("outbox: stored commits unreadable, dropped");
    return out;
  }
  for (const auto& item : list) {
    try {
      CommitOutbox::Entry e;
      e.id = item.at("id").get<std::string>();
      e.score = item.at("score").get<double>();
      e.gold = item.at("gold").get<int>();
      // at() throws on a missing key while value() fills in a default, so only id, score and gold
      // are required. A wrong type throws in both.
      e.taskId = item.value("task", 0);
      e.held = item.value("held", false);
      e.runId = item.value("run", "");
      e.log = item.value("log", "");
      if (!e.id.empty()) out.push_back(std::move(e));
    } catch (const nlohmann::json::exception& failure) {
      engine::log::warn("outbox: a stored commit is unreadable, dropped (%s)", failure.what());
    }
  }
  return out;
}

}  // namespace

CommitOutbox::CommitOutbox(NetworkManager& network)
    : network_(network), backoff_(gameSettings().retryFirstSeconds, gameSettings().retryLongestSeconds) {
  if (readWriter) entries_ = parseEntries(readWriter->store().getStringForKey(kStoreKey, ""));
}

CommitOutbox::~CommitOutbox() = default;

std::string CommitOutbox::newId() {
  char text[33];
  // Two 64-bit halves, each padded to 16 hex digits, make 32 characters; the 33rd holds the
  // terminating zero.
  std::snprintf(text, sizeof text, "%016" PRIx64 "%016" PRIx64, engine::SecureRandom::bits64(),
                engine::SecureRandom::bits64());
  return text;
}

std::string CommitOutbox::post(double score, int gold, int taskId) {
  Entry entry{newId(), score, gold, taskId, false, {}, {}};
  std::string id = entry.id;
  put(std::move(entry));
  // While the save from put() is still being written this returns at once, and the save's callback
  // pumps again. It sends from here only when save() left nothing outstanding.
  pump();
  return id;
}

// Repeated calls with one id replace the entry: after scores 100 and 150, a single entry with 150
// is left. The id is noted so that start() does not take a run of this launch for a finished one.
void CommitOutbox::hold(const std::string& id, double score, int gold) {
  heldThisLaunch_.insert(id);
  put({id, score, gold, 0, true, {}, {}});
}

void CommitOutbox::release(const std::string& id, double score, int gold, const RunProof& proof) {
  heldThisLaunch_.erase(id);
  const bool proven = !proof.runId.empty();
  // The log is raw bytes, and dump() throws on text that is not UTF-8, so it is stored as Base64.
  put({id, score, gold, 0, false, proven ? proof.runId : "", proven ? Base64::encode(proof.log) : ""});
  pump();
}

void CommitOutbox::put(Entry entry) {
  auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == entry.id; });
  // Already on its way under this id: what went out is what the server keeps.
  if (same != entries_.end() && !same->held) return;
  // Ids are random by design; without them the trace replays run after run. A log is for the
  // server, not for reading.
  nlohmann::json traced = toJson(entry);
  traced.erase("id");
  traced.erase("run");
  traced.erase("log");
  // Replacing in place keeps the entry's position, so a released run takes its turn by when it was
  // first held.
  if (same == entries_.end())
    entries_.push_back(std::move(entry));
  else
    *same = std::move(entry);
  save();
  engine::Trace::emit("outbox", {{"put", traced}});
}

void CommitOutbox::save() {
  if (!readWriter) return;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : entries_) list.push_back(toJson(e));
  readWriter->store().setStringForKey(kStoreKey, list.dump());
  // Handed to the store's writer at once, not at the frame's end with the game's other saves, and
  // nothing goes out before it is on disk: a crash, even right after a death (whose result is held
  // here), loses nothing, and the frame does not wait for the disk.
  auto* frames = engine::Director::get();
  if (!frames) {
    readWriter->store().flush();
    return;
  }
  // A count, because saves can overlap: two puts in a row make it 2, and pump() stays shut until
  // both writes have reported, failed ones included.
  ++savesUnwritten_;
  std::weak_ptr<engine::MainThreadQueue> queue = frames->getMainQueue();
  std::weak_ptr<bool> alive = alive_;
  readWriter->store().flushInBackground([queue, alive, this](bool ok) {
    auto mainThread = queue.lock();
    if (!mainThread) return;
    mainThread->post([alive, this, ok] {
      if (alive.expired()) return;
      if (!ok) engine::log::warn("outbox: the commits could not be saved; they go out all the same");
      --savesUnwritten_;
      pump();
    });
  });
}

void CommitOutbox::start() {
  if (!started_) {
    started_ = true;
    bool released = false;
    for (auto& e : entries_) {
      // A held entry missing from heldThisLaunch_ was read from the store, so its run ended with
      // an earlier launch. It goes out without a run id, as hold() stores none.
      if (!e.held || heldThisLaunch_.count(e.id)) continue;
      e.held = false;
      released = true;
    }
    if (released) save();
  }
  pump();
}

// The retry timer and NetworkManager::setReachable() both end here. The first clears waiting_, and
// the other then does nothing unless a new wait has begun.
void CommitOutbox::tryNow() {
  if (!waiting_) return;
  waiting_ = false;
  pump();
}

void CommitOutbox::pump() {
  // Nothing goes out without a token (the first login of a launch calls start()), nor before the
  // commits are on disk.
  if (sending_ || waiting_ || savesUnwritten_ > 0 || appModel->getGameInfoModel()->getGameToken().empty()) return;
  auto next = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.held; });
  if (next == entries_.end()) return;
  sending_ = true;
  std::weak_ptr<bool> alive = alive_;
  // Copied because entries_ may grow or shift while the commit is out, which would leave an
  // iterator dangling.
  const std::string id = next->id;
  netGameCommit::send(*next, [this, alive, id](NetworkManager::Delivery delivery) {
    if (!alive.expired()) settled(id, delivery);
  });
}

void CommitOutbox::settled(const std::string& id, NetworkManager::Delivery delivery) {
  sending_ = false;
  auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
  if (entry == entries_.end()) return;
  if (delivery == NetworkManager::Delivery::kUnheard) {
    tellReward(*entry, "pending");
    waiting_ = true;
    // With a first wait of 2 s and a longest of 30 s, the waits run 2, 4, 8, 16, 30, 30.
    const double wait = backoff_.next();
    engine::log::info("outbox: commit %s not settled, %zu waiting, next try in %.1f s", id.c_str(), entries_.size(),
                      wait);
    std::weak_ptr<bool> alive = alive_;
    engine::Director::get()->getScheduler().schedule(
        [this, alive](float) {
          if (!alive.expired()) tryNow();
        },
        0, 1, static_cast<float>(wait));
    return;
  }
  const bool delivered = delivery == NetworkManager::Delivery::kDelivered;
  engine::log::info("outbox: commit %s %s", id.c_str(), delivered ? "delivered" : "refused");
  // Copied because erase() invalidates the iterator and tellReward() still needs the task.
  const Entry done = *entry;
  entries_.erase(entry);
  save();
  backoff_.reset();
  tellReward(done, delivered ? "delivered" : "refused");
  pump();
}

// Speaks once for each payout: after a first "pending", the later "delivered" is not dispatched.
// Runs have task 0 and never enter told_.
void CommitOutbox::tellReward(const Entry& entry, const char* credited) {
  if (entry.taskId == 0 || !told_.insert(entry.id).second || !eventDispatcher) return;
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_REWARD_COMMIT_SETTLED,
                                       {{"taskId", entry.taskId}, {"credited", credited}});
}
