#pragma once
#include "app/views/game/GameBounce.h"
#include "app/views/game/GameContacts.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameGiftDash.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/GameMagnet.h"
#include "app/views/game/GamePropPickups.h"
#include "app/views/game/GameShield.h"
#include "app/views/game/GameSpeed.h"
#include "app/views/game/GameStars.h"
#include "app/views/game/GameSteering.h"

// For tests and benchmarks only: a run's parts and its state, to put a run where a test needs it
// and to look at what the run's public operations do not show. The game never includes this.
class RunTestView {
 public:
  explicit RunTestView(GameLayer& layer) : layer_(layer) {}

  RunState& state() { return layer_.state_; }
  GameCourse& course() { return *layer_.course_; }
  GameContacts& contacts() { return *layer_.contacts_; }
  GameBounce& bounce() { return *layer_.bounce_; }
  GameDeath& death() { return *layer_.death_; }
  GameSpeed& speed() { return *layer_.speed_; }
  GameStars& stars() { return *layer_.stars_; }
  GameMagnet& magnet() { return *layer_.magnet_; }
  GameShield& shield() { return *layer_.shield_; }
  GamePropPickups& propPickups() { return *layer_.propPickups_; }
  GameGiftDash& giftDash() { return *layer_.giftDash_; }
  GameSteering& steering() { return *layer_.steering_; }

 private:
  GameLayer& layer_;
};
