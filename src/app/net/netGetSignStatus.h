#pragma once

class netGetSignStatus {
 public:
  // The calendar opens on the answer's "signList" block.
  static void getSignStatus();
};
