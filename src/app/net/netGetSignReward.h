#pragma once

class netGetSignReward {
 public:
  // Claims the gift of a day 1..7; the answer's blocks refresh the calendar and show the reward.
  static void getSignGift(int day);
};
