/*
 * Holds timers in one list and fires those that are due each time update runs. Cancelling only
 * marks an entry dead; update skips dead entries and erases them at its end, so callbacks may
 * schedule and cancel freely while the list is being walked. Entries with an owner are matched by
 * its address and key, and a weak reference tells whether that node still lives.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorHandler.h"
#include "engine/core/Node.h"

namespace engine {

Scheduler::Id Scheduler::schedule(Callback callback, float interval, int times, float delay) {
  Entry e;
  e.id = nextId_++;
  e.callback = std::move(callback);
  e.interval = std::max(0.0f, interval);
  e.timesLeft = times;
  e.delay = delay;
  e.delayDone = delay <= 0;
  Id id = e.id;
  add(std::move(e));
  return id;
}

void Scheduler::unschedule(Id id) {
  for (auto& e : entries_)
    if (e->id == id) e->dead = true;
}

bool Scheduler::isScheduled(Id id) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id && !e->dead; });
}

void Scheduler::schedule(Node* owner, const std::string& key, Callback callback, float interval, int times,
                         float delay) {
  unschedule(owner, key);
  Entry e;
  e.id = nextId_++;
  e.owner = owner;
  e.ownerRef = owner->weak();
  e.key = key;
  e.callback = std::move(callback);
  e.interval = std::max(0.0f, interval);
  e.timesLeft = times;
  e.delay = delay;
  e.delayDone = delay <= 0;
  add(std::move(e));
}

void Scheduler::unschedule(const Node* owner, const std::string& key) {
  for (auto& e : entries_)
    if (e->owner == owner && e->key == key) e->dead = true;
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->owner == owner && e->key == key && !e->dead; });
}

void Scheduler::unscheduleAll(const Node* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->dead = true;
}

// Each entry has its own allocation, so the reference update holds stays valid when a callback
// adds an entry and the vector moves its storage.
void Scheduler::add(Entry entry) { entries_.push_back(std::make_shared<Entry>(std::move(entry))); }

bool Scheduler::fire(Entry& e, float dt) {
  if (e.dead) return false;
  // A negative count is left alone and so never reaches the zero that ends the entry.
  if (e.timesLeft > 0) --e.timesLeft;
  bool last = e.timesLeft == 0;
  // Marked before the callback runs, so isScheduled already answers false inside the last firing.
  if (last) e.dead = true;
  // Entries are freed only at the end of update, so the callback may unschedule or replace its own.
  invokeGuarded([&] { e.callback(dt); });
  return !e.dead;
}

void Scheduler::update(float dt) {
  // Entries added during this update wait for the next one; none is freed before the sweep below.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.dead) continue;
    if (e.owner) {
      auto owner = e.ownerRef.lock();
      if (!owner) {
        e.dead = true;
        continue;
      }
      // Skipped before elapsed grows, so the timer pauses with its node and later resumes where it
      // was.
      if (!owner->isRunning()) continue;
    }
    if (e.interval <= 0 && e.delayDone) {
      fire(e, dt);
      continue;
    }
    e.elapsed += dt;
    if (!e.delayDone) {
      if (e.elapsed < e.delay) continue;
      e.elapsed -= e.delay;
      e.delayDone = true;
      if (!fire(e, e.delay)) continue;
      if (e.interval <= 0) continue;
    }
    int fires = 0;
    // With interval 0.25 and elapsed 0.6 this fires twice and carries 0.1 into the next frame.
    while (e.elapsed >= e.interval && fires < kMaxFiresPerFrame) {
      e.elapsed -= e.interval;
      ++fires;
      if (!fire(e, e.interval)) break;
    }
    // Drops the backlog beyond the cap but keeps the phase: interval 0.25 and elapsed 2.6 fire 8
    // times, leaving 0.6, which becomes 0.1.
    if (fires == kMaxFiresPerFrame && e.elapsed >= e.interval) e.elapsed = std::fmod(e.elapsed, e.interval);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                 entries_.end());
}

std::size_t Scheduler::size() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
}

}  // namespace engine
