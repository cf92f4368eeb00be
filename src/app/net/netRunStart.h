#pragma once

class netRunStart {
 public:
  // Asks the server for the next run's ticket (its id and the seed it chose), when logged in,
  // when no ticket is held and no run is being flown: as the guide comes up and once a run's commit
  // is answered. The "run" block brings it. Without one the next run flies on a seed of its own
  // and its commit counts as unverified.
  static void ensureTicket();
};
