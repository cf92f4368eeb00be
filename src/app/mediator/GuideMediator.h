#pragma once
#include <string>
#include <vector>

#include "app/mediator/Mediator.h"

// The guide before a run: one picture screen at a time, each tap the next; after the last the run.
// The screen shown is the view kept under "currGuideLayer".
class GuideMediator : public Mediator {
 public:
  GuideMediator();
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;
  void onRegsiter() override;
  void onRemove() override;
  void switchNextGuideLayer();

 private:
  std::vector<std::string> guideGirlConfig;
  std::size_t currGuidePicNum = 1;  // the next picture to show, counted from 1
};
