#pragma once
#include <cstddef>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/Geometry.h"

// What happens in a run that more than one part acts on. Each part subscribes when it is made,
// so handlers run in the order the parts are made.
namespace RunEvent {
// The plane touched a side wall with this tag.
struct WallTouched {
  int wallTag;
};
// The plane touched something that destroys an unshielded plane.
struct TrapTouched {};
// The plane is destroyed; the run stands still until a relive.
struct PlaneDestroyed {};
// Every timer of the run stops (the plane destroyed, the layer left).
struct RunHalted {};
// The plane passed the check line into this segment.
struct CheckLinePassed {
  int segment;
};
// A star was caught: by the plane itself, or by the magnet's field at this point of the layer.
struct StarCaught {
  bool byMagnet;
  engine::Vec2 at;
};
// A prop was picked up at this point of the layer.
struct PropPicked {
  int propType;
  engine::Vec2 at;
};
// A bounce began; it ended with the plane back on its course (not cut short by a relive or a dash).
struct BounceStarted {};
struct BounceEnded {};
// The start-of-run countdown reached "go".
struct CountdownEnded {};
// A gift dash: the plane steers itself to the channel's middle, then flies straight at this
// share of its base speed; its end gives the controls back unless a destruction cut it short.
struct DashStarted {};
struct DashStraightened {
  double baseShare;
};
struct DashEnded {
  bool interrupted;
};
}  // namespace RunEvent

// A typed hub: one list of handlers per event type, called in subscription order.
template <class... Events>
class EventHub {
 public:
  template <class E>
  void on(std::function<void(const E&)> handler) {
    handlers<E>().push_back(std::move(handler));
  }

  template <class E>
  void emit(const E& event) const {
    const auto& list = std::get<std::vector<std::function<void(const E&)>>>(handlers_);
    // By index: a handler may emit again, never subscribe.
    for (std::size_t i = 0; i < list.size(); ++i) list[i](event);
  }

 private:
  template <class E>
  std::vector<std::function<void(const E&)>>& handlers() {
    return std::get<std::vector<std::function<void(const E&)>>>(handlers_);
  }
  std::tuple<std::vector<std::function<void(const Events&)>>...> handlers_;
};

using RunEvents = EventHub<RunEvent::WallTouched, RunEvent::TrapTouched, RunEvent::PlaneDestroyed, RunEvent::RunHalted,
                           RunEvent::CheckLinePassed, RunEvent::StarCaught, RunEvent::PropPicked,
                           RunEvent::BounceStarted, RunEvent::BounceEnded, RunEvent::CountdownEnded,
                           RunEvent::DashStarted, RunEvent::DashStraightened, RunEvent::DashEnded>;
