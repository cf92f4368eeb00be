/*
 * Maps registry names to functions that build mediators. A lookup runs the stored function, so
 * asking twice for "GameMediator" gives two separate objects, each with its own run state. A new
 * mediator needs its include and a line in the table.
 */
#include "app/mediator/MediatorFactory.h"

#include <functional>
#include <map>

#include "app/mediator/AutoDisplayMediator.h"
#include "app/mediator/GameMediator.h"
#include "app/mediator/GuideMediator.h"
#include "app/mediator/IntruduceMediator.h"
#include "app/mediator/LoadingMediator.h"
#include "app/mediator/LoginMediator.h"
#include "app/mediator/Mediator.h"
#include "app/mediator/NavigateMediator.h"
#include "app/mediator/PropMediator.h"
#include "app/mediator/RankMediator.h"
#include "app/mediator/ShopMediator.h"
#include "app/mediator/SignMediator.h"
#include "app/mediator/TaskMediator.h"
#include "app/mediator/UserInfoMediator.h"

namespace {
using Factory = std::function<std::shared_ptr<Mediator>()>;
// Returns a builder and constructs nothing yet. That matters for GuideMediator, whose constructor
// already reads from appModel. The make_shared ownership is also what lets
// Mediator::weak_from_this work when listeners are added.
template <class T>
Factory make() {
  return [] { return std::make_shared<T>(); };
}

// One line per mediator the game builds.
const std::map<std::string, Factory>& factories() {
  // Built on first use and kept from then on, so it does not depend on the initialisation order of
  // other globals.
  static const std::map<std::string, Factory> table = {
      {"AutoDisplayMediator", make<AutoDisplayMediator>()},
      {"GameMediator", make<GameMediator>()},
      {"GuideMediator", make<GuideMediator>()},
      {"IntruduceMediator", make<IntruduceMediator>()},
      {"LoadingMediator", make<LoadingMediator>()},
      {"LoginMediator", make<LoginMediator>()},
      {"NavigateMediator", make<NavigateMediator>()},
      {"PropMediator", make<PropMediator>()},
      {"RankMediator", make<RankMediator>()},
      {"ShopMediator", make<ShopMediator>()},
      {"SignMediator", make<SignMediator>()},
      {"TaskMediator", make<TaskMediator>()},
      {"UserInfoMediator", make<UserInfoMediator>()},
  };
  return table;
}
}  // namespace

std::shared_ptr<Mediator> createMediatorByName(const std::string& name) {
  auto it = factories().find(name);
  // Names must match exactly, including spellings such as "IntruduceMediator"; callers have to
  // test for nullptr.
  return it == factories().end() ? nullptr : it->second();
}
