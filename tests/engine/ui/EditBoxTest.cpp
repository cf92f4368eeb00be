/*
 * Tests the text box from the user's side: taps give it the keyboard, typed text and keys arrive
 * through TextInput, and the box's text, events and label are checked. Keyboard focus is shared
 * through static TextInput calls, so a box must have been tapped before typing reaches it, and the
 * fixture gives focus up at the end. Length limits and backspace work on characters as a reader
 * sees them, which the Characters test covers by itself. The later tests feed raw SDL events to
 * imitate an input method that composes text before committing it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>

#include <cstring>

#include "UiFixture.h"
#include "engine/core/Characters.h"
#include "engine/platform/TextInput.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"

using namespace engine;

namespace {
// A 260 x 40 box centred at (375, 600) that keeps a log of its events.
struct EditFixture : UiFixture {
  // The limit of 6 set here is what the length tests count against.
  EditFixture() {
    box = EditBox::create({260, 40}, "Common/bg_white.png");
    box->setPosition(375, 600);
    box->setMaxLength(6);
    box->setHandler([this](EditBox::Event e, EditBox&) { log.push_back(e); });
    scene->addChild(box);
  }
  // Focus outlives a single test, so it is cleared here, while the box and the log its handler
  // writes to still exist.
  ~EditFixture() { TextInput::focus(nullptr); }
  std::shared_ptr<EditBox> box;
  std::vector<EditBox::Event> log;
};
using E = EditBox::Event;
}  // namespace

// A family (three people joined by zero-width joiners), a flag and an e with a combining acute.
const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
const std::string kFlag = "\U0001F1E8\U0001F1F3";
const std::string kAccented = "e\u0301";

// Bytes and code points both differ from the count wanted here: the family is 5 code points, the
// flag 2 and the accented e 2, yet together they count as 3. Asking for more characters than there
// are gives the whole text, and dropping from an empty one leaves it empty.
TEST(Characters, CountsCutsAndDropsWhatAReaderSeesAsOneCharacter) {
  EXPECT_EQ(characterCount(""), 0u);
  EXPECT_EQ(characterCount("abc"), 3u);
  EXPECT_EQ(characterCount("纸飞机"), 3u);
  EXPECT_EQ(characterCount("a纸😀"), 3u);
  EXPECT_EQ(characterCount(kFamily + kFlag + kAccented), 3u);
  EXPECT_EQ(firstCharacters("纸飞机abc", 4), "纸飞机a");
  EXPECT_EQ(firstCharacters("ab", 5), "ab");
  EXPECT_EQ(firstCharacters("a" + kFamily + "b", 2), "a" + kFamily);
  EXPECT_EQ(firstCharacters(kAccented + kFlag, 1), kAccented);
  EXPECT_EQ(withoutLastCharacter("a纸"), "a");
  EXPECT_EQ(withoutLastCharacter("😀"), "");
  EXPECT_EQ(withoutLastCharacter("x" + kFamily), "x");
  EXPECT_EQ(withoutLastCharacter(""), "");
}

// Text past the sixth character is cut off rather than the whole input refused: after three
// Chinese characters, "abcd" still adds "abc". The limit also holds across separate inputs, so "g"
// after "abcdef" changes nothing.
TEST(EditBox, LimitCountsCharactersSoSixChineseCharactersFit) {
  struct Case {
    std::vector<std::string> typed;
    std::string text;
  } cases[] = {
      {{"纸飞机上天了"}, "纸飞机上天了"},
      {{"纸飞机上天了吗"}, "纸飞机上天了"},
      {{"纸飞", "机", "abcd"}, "纸飞机abc"},
      {{"abcdef", "g"}, "abcdef"},
      {{"ab😀cdefg"}, "ab😀cde"},
      // Sequences count as one and are never cut in half.
      {{kFamily + kFamily + "abcd" + kFamily}, kFamily + kFamily + "abcd"},
      {{"abcde", kFamily + "x"}, "abcde" + kFamily},
      {{"abcde" + kFlag + kFlag}, "abcde" + kFlag},
      // A mark typed after the sixth character joins it.
      {{"abcdee", "\u0301"}, "abcde" + kAccented},
  };
  for (const auto& c : cases) {
    // A fresh box for each case, so no text or focus carries over.
    EditFixture f;
    f.tap({375, 600});
    for (auto& t : c.typed) TextInput::typeText(t);
    EXPECT_EQ(f.box->getText(), c.text);
  }
}

TEST(EditBox, BackspaceRemovesOneWholeCharacter) {
  EditFixture f;
  f.tap({375, 600});
  TextInput::typeText("ab纸");
  TextInput::pressBackspace();
  EXPECT_EQ(f.box->getText(), "ab");
  TextInput::typeText("飞机");
  EXPECT_EQ(f.box->getText(), "ab飞机");
  // The family is 18 bytes in UTF-8, and one backspace has to take them all. It fits as the fifth
  // character of six.
  TextInput::typeText(kFamily);
  TextInput::pressBackspace();
  EXPECT_EQ(f.box->getText(), "ab飞机");
}

TEST(EditBox, ReturnKeyEndsEditingAndReportsReturn) {
  EditFixture f;
  f.tap({375, 600});
  EXPECT_TRUE(f.box->isEditing());
  TextInput::typeText("abc");
  TextInput::pressReturn();
  EXPECT_FALSE(f.box->isEditing());
  // The three letters arrive in one input and so report one change; Ended comes before Return.
  EXPECT_EQ(f.log, (std::vector<E>{E::Began, E::Changed, E::Ended, E::Return}));
  TextInput::typeText("x");
  EXPECT_EQ(f.box->getText(), "abc") << "typing after the return key goes nowhere";
}

TEST(EditBox, ATapElsewhereEndsEditingWithoutReturn) {
  EditFixture f;
  f.tap({375, 600});
  // The box spans y from 580 to 620, so this tap lands well below it. Nothing was typed, so the
  // log holds no Changed.
  f.tap({375, 100});
  EXPECT_FALSE(f.box->isEditing());
  EXPECT_EQ(f.log, (std::vector<E>{E::Began, E::Ended}));
}

TEST(EditBox, TypingGoesNowhereBeforeTheBoxIsTappedAndControlCharactersAreDropped) {
  EditFixture f;
  TextInput::typeText("abc");
  EXPECT_EQ(f.box->getText(), "");
  f.tap({375, 600});
  // The newline and tab are taken out while the letters around them stay; a newline here does not
  // act as the return key.
  TextInput::typeText("a\nb\tc");
  EXPECT_EQ(f.box->getText(), "abc");
}

TEST(EditBox, ADeadBoxGivesUpTheKeyboard) {
  // Held by pointer so that the fixture stays alive while its box is destroyed.
  auto f = std::make_unique<EditFixture>();
  f->tap({375, 600});
  // Both owners have to let go: the scene here, and the fixture's own pointer on the next line.
  // Just then is the box destroyed while it still has focus.
  f->box->removeFromParent();
  f->box.reset();
  EXPECT_EQ(TextInput::focused(), nullptr);
  TextInput::typeText("abc");  // must not reach freed memory
}

namespace {
// The event starts zeroed and the copy stops one byte short of the buffer, so the text stays
// terminated even when it is cut.
SDL_Event editing(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  std::strncpy(e.edit.text, text, sizeof e.edit.text - 1);
  return e;
}
SDL_Event committed(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}
// Fills in just the key code; modifiers and the rest stay zero.
SDL_Event key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}
// What the box shows: its label's text.
std::string shown(const EditBox& box) {
  // Takes the first Label among the children and gives an empty string if there is none. During
  // composition this differs from getText(), which holds committed text alone.
  for (auto& c : box.getChildren())
    if (auto label = std::dynamic_pointer_cast<Label>(c)) return label->getString();
  return {};
}
}  // namespace

TEST(EditBox, InputMethodCompositionShowsUntilCommittedAndOwnsItsKeys) {
  EditFixture f;
  f.tap({375, 600});
  TextInput::typeText("ab");
  // An editing event carries the whole composition so far, not an addition to it.
  EXPECT_TRUE(TextInput::handleEvent(editing("fei")));
  EXPECT_EQ(shown(*f.box), "abfei");
  EXPECT_EQ(f.box->getText(), "ab") << "composed text is not typed yet";
  // Backspace and return edit the composition, inside the input method.
  EXPECT_TRUE(TextInput::handleEvent(key(SDLK_BACKSPACE)));
  // True means the key was taken, although neither the text nor the editing state changes: the
  // composition owns it.
  EXPECT_TRUE(TextInput::handleEvent(key(SDLK_RETURN)));
  EXPECT_EQ(f.box->getText(), "ab");
  EXPECT_TRUE(f.box->isEditing());
  // An empty composition followed by a new one: the label must follow the latest event, with
  // nothing of "fei" left over.
  EXPECT_TRUE(TextInput::handleEvent(editing("")));
  EXPECT_TRUE(TextInput::handleEvent(editing("feiji")));
  // The committed characters take the place of the composed "feiji", so it appears in neither the
  // text nor the label.
  EXPECT_TRUE(TextInput::handleEvent(committed("飞机")));
  EXPECT_EQ(f.box->getText(), "ab飞机");
  EXPECT_EQ(shown(*f.box), "ab飞机");
  // With the composition over, the keys are the box's again.
  EXPECT_TRUE(TextInput::handleEvent(key(SDLK_BACKSPACE)));
  EXPECT_EQ(f.box->getText(), "ab飞");
  EXPECT_TRUE(TextInput::handleEvent(key(SDLK_RETURN)));
  EXPECT_FALSE(f.box->isEditing());
  EXPECT_EQ(f.log.back(), E::Return);
}

TEST(EditBox, EndingTheEditDropsAnUnfinishedComposition) {
  EditFixture f;
  f.tap({375, 600});
  TextInput::handleEvent(editing("zhi"));
  // This tap is outside the box and ends the edit with "zhi" still uncommitted, so the label has
  // to go back to the empty text.
  f.tap({50, 50});
  EXPECT_FALSE(f.box->isEditing());
  EXPECT_EQ(shown(*f.box), "");
  f.tap({375, 600});
  EXPECT_TRUE(TextInput::handleEvent(key(SDLK_BACKSPACE))) << "a fresh edit is not composing";
  TextInput::typeText("x");
  EXPECT_EQ(f.box->getText(), "x");
}
