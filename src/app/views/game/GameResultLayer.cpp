/*
 * Lays out the end-of-run screen in design coordinates on one scaled node, then counts the shown
 * score up from 0 on a timer. The rank row starts empty and is filled when addRankInfo() is
 * called, which reads the ranks from the game model. The buttons come from a table; each plays its
 * sound and then dispatches an event, so scenes and panels are opened by whoever listens.
 */
#include "app/views/game/GameResultLayer.h"

#include <cmath>
#include <string>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/GameConfig.h"
#include "app/core/MusicUtil.h"
#include "app/core/WindowUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/common/CommonActionLabel.h"
#include "app/views/common/DimOverlay.h"
#include "app/views/common/NumGroup.h"
#include "app/views/game/GameResultRankCell.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr float kDesignWidth = engine::Director::kDesignWidth;
constexpr float kDesignHeight = engine::Director::kDesignHeight;
constexpr float kRankRowLeft = 64;
constexpr float kRankCardGap = 32;
// The score block's rows, top down, on the centre line.
constexpr float kScoreTitleY = 850;
constexpr float kScoreY = 760;
constexpr float kBestTitleY = 670;
constexpr float kBestY = 605;
constexpr float kCountUpInterval = 1.0f / 30;
// 60 firings at 30 a second make the count last about two seconds at most, whatever the score.
constexpr int kCountUpFirings = 60;

void changeScene(const char* scene) {
  // The target scene goes into the model first, because the event carries no data and a listener
  // has only the model to learn it from.
  appModel->getGameInfoModel()->setCurrSceneType(scene);
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
}

// One row of the button table. The action is a plain function pointer, so its lambda can capture
// nothing.
struct ResultButton {
  const char* name;
  const char* picture;
  engine::Vec2 centre;
  const char* sound;
  void (*action)();
};

// Centres are in design units inside the content node, so they scale with it. The names are the
// keys that getButton() looks up.
const ResultButton kButtons[] = {
    {"again",
     "Login/btn_return.png",
     {375, 470},
     AppRes::BG_LOGIN_MUSIC,
     [] { changeScene(GameConfig::sceneConfig::kSceneGame); }},
    {"home",
     "Maingame/btn_home.png",
     {88, 110},
     AppRes::BG_ADD_POWER,
     [] { changeScene(GameConfig::sceneConfig::kSceneLogin); }},
    {"tasks",
     "Maingame/btn_task.png",
     {375, 110},
     AppRes::BG_ADD_POWER,
     [] { eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_TASKLAYER); }},
    {"settings",
     "Maingame/btn_set.png",
     {662, 110},
     AppRes::BG_ADD_POWER,
     [] { eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_EXTENSION_LAYER); }},
};
}  // namespace

std::shared_ptr<GameResultLayer> GameResultLayer::create(int currScore, int bestScore) {
  auto layer = std::make_shared<GameResultLayer>(currScore, bestScore);
  layer->init();
  return layer;
}

void GameResultLayer::init() {
  const auto size = engine::Director::get()->getVisibleSize();
  addChild(createDimOverlay());
  content = engine::Node::create();
  content->setContentSize({kDesignWidth, kDesignHeight});
  // Anchored at the middle of its bottom edge, the content stays centred and grows upward from the
  // screen's bottom when scaled.
  content->setAnchorPoint({0.5f, 0});
  content->setPosition(size.width / 2, 0);
  content->setScale(windowUtil->getWindowScaleFit());
  addChild(content);
  // The row must exist before addRankInfo() is called; it sits at the content's origin, so card
  // positions are design coordinates too.
  rankRow = engine::Node::create();
  content->addChild(rankRow);
  addScores();
  addButtons();

  // A score of 0 has nothing to count.
  step = static_cast<int>(std::ceil(currScore / static_cast<double>(kCountUpFirings)));
  if (step > 0) {
    counting = true;
    schedule([this](float) { countUp(); }, kCountUpKey, kCountUpInterval);
  }
}

void GameResultLayer::addScores() {
  auto scoreTitle = engine::Sprite::create("Fail/txt_score.png");
  scoreTitle->setPosition(kDesignWidth / 2, kScoreTitleY);
  content->addChild(scoreTitle);

  // The label starts from currViewScore, still 0 here, and countUp() changes it later; the best
  // score is drawn once and never counts.
  scoreLabel = CommonActionLabel::create(currViewScore, "Fail/num1/");
  scoreLabel->setAnchorPoint({0.5f, 0.5f});
  scoreLabel->setPosition(kDesignWidth / 2, kScoreY);
  content->addChild(scoreLabel);

  auto bestTitle = engine::Sprite::create("Fail/txt_best.png");
  bestTitle->setPosition(kDesignWidth / 2, kBestTitleY);
  content->addChild(bestTitle);

  auto best = NumGroup::create(bestScore, "Fail/num2/");
  best->setAnchorPoint({0.5f, 0.5f});
  best->setPosition(kDesignWidth / 2, kBestY);
  best->setName("bestScore");
  content->addChild(best);
}

void GameResultLayer::addButtons() {
  auto menu = engine::Menu::create();
  menu->setPosition(0, 0);
  for (const auto& b : kButtons) {
    auto button = AppUtil::getClickGrayButton(b.picture);
    button->setPosition(b.centre.x, b.centre.y);
    button->setName(b.name);
    // The handler copies the sound and the action out of the row, so it does not depend on the
    // loop's reference.
    button->setCallback([sound = b.sound, action = b.action](engine::MenuItem&) {
      musicUtil->playEffectMusic(sound);
      action();
    });
    menu->addItem(button);
  }
  buttons = menu;
  content->addChild(menu);
}

// Gives null when no child has the name or the child is not a MenuItemSprite. The menu is made in
// init(), so create() must have been used.
std::shared_ptr<engine::MenuItemSprite> GameResultLayer::getButton(const std::string& name) const {
  return std::dynamic_pointer_cast<engine::MenuItemSprite>(buttons->getChildByName(name));
}

void GameResultLayer::countUp() {
  currViewScore += step;
  // The test is strict, so a count that lands exactly on the score needs one more firing to end:
  // 600 goes up by 10, shows 600 at the 60th firing and stops at the 61st.
  if (currViewScore > currScore) {
    currViewScore = currScore;
    scoreLabel->updateCurrNumLabel(currViewScore, "Fail/num1/");
    counting = false;
    unschedule(kCountUpKey);
    return;
  }
  scoreLabel->updateCurrNumLabel(currViewScore, "Fail/num1/");
}

void GameResultLayer::addRankInfo() {
  currGameEndRankInfo = appModel->getGameInfoModel()->getGameEndUsersRankInfo();
  // Clearing first lets the ranks be laid again without doubling the cards. An empty list leaves
  // an empty row.
  rankRow->removeAllChildren();
  float x = kRankRowLeft;
  for (const auto& r : currGameEndRankInfo) {
    auto card = GameResultRankCell::create(r.userId, r.faceId, r.nickName, r.score, r.rank);
    card->setAnchorPoint({0, 0});
    card->setPosition(x, kRankRowBottom);
    rankRow->addChild(card);
    // The next card starts after this one's own width: with cards 150 wide the left edges are at
    // 64, 246 and 428.
    x += card->getContentSize().width + kRankCardGap;
  }
}

void GameResultLayer::onEnter() {
  engine::Layer::onEnter();
  musicUtil->StopBackGroundMusic();
}

void GameResultLayer::onExit() {
  // Leaving early stops the count where it is; the shown score is not moved on to the final one.
  counting = false;
  unschedule(kCountUpKey);
  engine::Layer::onExit();
}
