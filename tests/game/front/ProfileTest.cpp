/*
 * Plays the profile dialog through taps and typed text on the login scene, then compares what the
 * loopback server received with what the header, tips, model and store show. A test opens the
 * dialog, acts on it and closes it, and closing is what sends the changes. Requests finish later,
 * so a test waits once for each one it expects before it looks at the results. The server's log
 * runs through the whole test, while the stored face is the starting point that decides whether a
 * choice counts as a change.
 */
#include <functional>

#include "app/core/GameConfig.h"
#include "app/mediator/UserInfoMediator.h"
#include "app/model/ReadWriter.h"
#include "app/model/UserInfoModel.h"
#include "app/views/hall/LoginLayer.h"
#include "app/views/hall/NavigateInfo.h"
#include "app/views/hall/UserInfoLayer.h"
#include "engine/platform/TextInput.h"
#include "engine/ui/EditBox.h"
#include "game/front/FrontFixture.h"

namespace {

using nlohmann::json;

// changesSent() compares whole paths, so the doubled slash has to stay exactly as the game sends
// it, or the filter finds nothing.
constexpr const char* kRoute = "/kwo//modify_name_or_icon";

class ProfileTest : public FrontFixture {
 protected:
  // The tests count on stored face 1: the preview starts with h1.png, and a name sent without a
  // new face goes out with icon "1".
  void SetUp() override {
    FrontFixture::SetUp();
    readWriter->store().setIntegerForKey("faceId", 1);
    showScene(GameConfig::sceneConfig::kSceneLogin);
  }
  // Returns null when the mediator or its layer is not there. ASSERT macros cannot be used in a
  // function that returns a value, so each caller asserts the result before using it.
  std::shared_ptr<UserInfoLayer> open() {
    EXPECT_TRUE(game->tapPicture("Hall/frame_touxiang.png"));
    auto m = std::dynamic_pointer_cast<UserInfoMediator>(appView->getMediator("UserInfoMediator"));
    return m ? m->getUserInfoLayer() : nullptr;
  }
  // typeText() takes no target, so the tap on the middle of the box has to come first. With
  // pressReturn false the text stays unconfirmed when the dialog is closed.
  void typeName(UserInfoLayer& dialog, const std::string& text, bool pressReturn = true) {
    auto box = dialog.getEditBox()->getWorldBoundingBox();
    game->tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    engine::TextInput::typeText(text);
    if (pressReturn) engine::TextInput::pressReturn();
  }
  // A failed ASSERT here leaves only this helper, and the calling test runs on.
  void close() {
    ASSERT_TRUE(game->tapPicture("Common/btn_close.png"));
    game->step(2);
  }
  // The payloads of the profile changes the server has seen.
  std::vector<json> changesSent() const {
    // Holds all changes since the test began, in the order of the server's log. To look at one
    // step alone, note the size before it.
    std::vector<json> out;
    for (const auto& s : server.seen())
      if (s.path == kRoute) out.push_back(json::parse(*Base64::decode(s.body)));
    return out;
  }
  std::vector<std::string> headerTexts() const {
    auto menu = std::dynamic_pointer_cast<LoginLayer>(view("LoginMediator", "LoginLayer"));
    return texts(*menu->getNavigateInfo());
  }
};

// All cases share one game and one server, so each must leave the stored face at 1 and the name
// unchanged for the next.
TEST_F(ProfileTest, ClosingSendsOnlyWhatChanged) {
  struct Case {
    const char* what;
    std::function<void(UserInfoLayer&)> act;
    // The expected payloads in order; their number is also how many requests the loop waits for.
    // An empty name means that only the face changes.
    std::vector<json> sent;
  };
  const Case cases[] = {
      {"nothing touched", [](UserInfoLayer&) {}, {}},
      {"face 3 chosen",
       [this](UserInfoLayer&) { game->tapPicture("Information/head_big/h3.png"); },
       {json{{"name", ""}, {"icon", "3"}}}},
      {"face 3 then the stored face again",
       [this](UserInfoLayer&) {
         // The selection ends on the stored face 1, so nothing is due: the final choice counts,
         // not the taps made on the way.
         game->tapPicture("Information/head_big/h3.png");
         game->tapPicture("Information/head_big/h1.png");
       },
       {}},
      {"abc typed and confirmed",
       [this](UserInfoLayer& d) { typeName(d, "abc"); },
       {json{{"name", "abc"}, {"icon", "1"}}}},
      {"abc typed without Return",
       [this](UserInfoLayer& d) { typeName(d, "abc", false); },
       {json{{"name", "abc"}, {"icon", "1"}}}},
      // The face goes on its own first (and this server refuses it, so no name follows).
      {"face 2 and abc",
       [this](UserInfoLayer& d) {
         game->tapPicture("Information/head_big/h2.png");
         typeName(d, "abc");
       },
       {json{{"name", ""}, {"icon", "2"}}}},
  };
  // Refusing everything keeps the starting point fixed. With face 3 accepted in the second case,
  // the later "abc" cases would no longer send icon "1".
  answerAll(json{{"code", 500}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The second case starts at 0 and ends at 1; the third starts at 1 and must still be at 1.
    const auto before = changesSent().size();
    auto dialog = open();
    ASSERT_TRUE(dialog);
    c.act(*dialog);
    close();
    for (std::size_t i = 0; i < c.sent.size(); ++i) awaitHttp();
    const auto sent = changesSent();
    // Has to stop the test on a mismatch, since the next line forms a range that starts at the old
    // size.
    ASSERT_EQ(sent.size(), before + c.sent.size());
    EXPECT_EQ(std::vector<json>(sent.begin() + static_cast<long>(before), sent.end()), c.sent);
    EXPECT_FALSE(shows("Information/bg_imformation.png")) << "closed either way";
    game->step(2);
  }
}

TEST_F(ProfileTest, ChoosingAFaceShowsItInThePreview) {
  auto dialog = open();
  ASSERT_TRUE(dialog);
  // Buttons and preview use the same picture files, so only the position in the list tells them
  // apart.
  auto previewFaces = [&] {
    std::vector<std::string> out;
    for (const auto& p : pictures(*dialog))
      if (p.rfind("Information/head_big/", 0) == 0) out.push_back(p);
    return out;  // the four buttons, then the preview
  };
  EXPECT_EQ(previewFaces().back(), "Information/head_big/h1.png");
  ASSERT_TRUE(game->tapPicture("Information/head_big/h4.png"));
  EXPECT_EQ(dialog->getSelectHeadId(), 4);
  EXPECT_EQ(previewFaces().back(), "Information/head_big/h4.png");
  // Still five after the choice: the preview swaps its picture and does not add another.
  EXPECT_EQ(previewFaces().size(), 5u);
}

TEST_F(ProfileTest, SixCharactersFitAndTheSeventhIsRefused) {
  answerAll(json{{"code", 500}});
  auto dialog = open();
  ASSERT_TRUE(dialog);
  typeName(*dialog, "飞行员一二三四");
  // The limit counts characters, not bytes: each of these takes three bytes in UTF-8, so 18 bytes
  // fit and the seventh character is cut off. The box, the dialog's own text and the payload must
  // all agree.
  EXPECT_EQ(dialog->getEditBox()->getText(), "飞行员一二三");
  EXPECT_EQ(dialog->getEditText(), "飞行员一二三");
  close();
  awaitHttp();
  ASSERT_EQ(changesSent().size(), 1u);
  EXPECT_EQ(changesSent()[0]["name"], "飞行员一二三");
}

TEST_F(ProfileTest, TheServersAnswerRefreshesTheHeaderWithATip) {
  // Both requests get this same answer, so the one for the face alone already brings back the new
  // name.
  server.respond([](const LoopbackServer::Seen& s) {
    json user{{"id", 9}, {"name", "新名字"}, {"now_gold", 10}, {"icon", "2"}};
    return LoopbackServer::Reply{200, encodeAnswer({{"code", 0}, {"data", {{"user", user}}}})};
  });
  auto dialog = open();
  ASSERT_TRUE(dialog);
  game->tapPicture("Information/head_big/h2.png");
  typeName(*dialog, "新名字");
  close();
  awaitHttp();  // the face
  awaitHttp();  // then the name
  game->step();
  EXPECT_EQ(headerTexts(), (std::vector<std::string>{"新名字"}));
  // Two requests succeed, yet exactly one tip is expected.
  EXPECT_EQ(tips(), (std::vector<std::string>{"修改个人信息成功"}));
  EXPECT_EQ(readWriter->store().getIntegerForKey("faceId", 0), 2);
}

TEST_F(ProfileTest, ARefusedNameShowsTheServersTipAndKeepsTheNewFace) {
  // Like the game's server: a name it refuses changes nothing; a face alone is taken.
  server.respond([](const LoopbackServer::Seen& s) {
    const json sent = json::parse(*Base64::decode(s.body));
    // The refusal travels in the body's code under HTTP status 200, unlike the plain 500 code used
    // elsewhere, and it carries no user block.
    if (sent["name"] != "") return LoopbackServer::Reply{200, encodeAnswer({{"code", 201}})};
    json user{{"id", 9}, {"name", "未登陆"}, {"now_gold", 10}, {"icon", sent["icon"]}};
    return LoopbackServer::Reply{200, encodeAnswer({{"code", 0}, {"data", {{"user", user}}}})};
  });
  auto dialog = open();
  ASSERT_TRUE(dialog);
  game->tapPicture("Information/head_big/h4.png");
  typeName(*dialog, "坏名字");
  close();
  awaitHttp();
  awaitHttp();
  game->step();
  // The face alone, then, once it is stored, the name with it.
  EXPECT_EQ(changesSent(), (std::vector<json>{{{"name", ""}, {"icon", "4"}}, {{"name", "坏名字"}, {"icon", "4"}}}));
  // The accepted face adds no tip of its own; the list holds only the one for the refused name.
  EXPECT_EQ(tips(), (std::vector<std::string>{"参数错误"}));
  EXPECT_EQ(headerTexts(), (std::vector<std::string>{"未登陆"}));
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().faceId, 4);
  EXPECT_EQ(readWriter->store().getIntegerForKey("faceId", 0), 4);
  EXPECT_FALSE(lockShown());
}

TEST_F(ProfileTest, TheDialogGuardsTheMenuAndOpeningAgainReplacesIt) {
  auto first = open();
  ASSERT_TRUE(first);
  game->tapPicture("Information/head_big/h3.png");
  // The start button is under the dialog: a tap there reaches nothing below.
  auto* start = engine::findFrontmostShowing(*game->director().getRunningScene(), "Login/btn_start.png");
  ASSERT_NE(start, nullptr);
  auto box = start->getWorldBoundingBox();
  // Two units inside the button's corner, so the tap would hit the button if the dialog let it
  // through.
  game->tap(box.origin.x + 2, box.origin.y + 2);
  game->advance(0.1);
  EXPECT_EQ(scenes().back(), GameConfig::sceneConfig::kSceneLogin);

  // The event opens the dialog without a tap on the picture that open() uses, while the first
  // dialog is still up.
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_USERINFO_LAYER);
  auto m = std::dynamic_pointer_cast<UserInfoMediator>(appView->getMediator("UserInfoMediator"));
  auto second = m->getUserInfoLayer();
  ASSERT_TRUE(second);
  // Holding the first pointer keeps that layer alive, so the new one cannot reuse its address and
  // the comparison is sound.
  EXPECT_NE(second, first);
  // Face 3 was chosen in the first dialog but never sent, so the new one starts from the stored
  // face 1.
  EXPECT_EQ(second->getSelectHeadId(), 1) << "a fresh dialog";
  EXPECT_EQ(appView->getBand(GameConfig::appViewItemProperty::kDialogGround)->getChildren().size(), 1u);
}

}  // namespace
