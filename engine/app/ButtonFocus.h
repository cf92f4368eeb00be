#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class MenuItem;
class Node;
class Scale9Sprite;
class ScrollView;

// A focus for players without a pointer (keyboard, game pad): a mark over one of the buttons a
// tap could press now, moved by direction and pressed like a tap. Those buttons are the visible,
// enabled items of enabled menus and the text fields, front-most first, down to the first layer
// that claims every touch (a dialog's dim overlay, the request lock), since a tap cannot reach
// below it either. One piece for every screen: nothing in a screen knows about it.
class ButtonFocus {
 public:
  enum class Move { Up, Down, Left, Right, Next, Previous };

  // `markPicture` is drawn nine-sliced around the focused button; `tap` is a tap at a point of
  // the screen, for a press when no button can be had (a tap-anywhere screen such as a guide).
  ButtonFocus(std::string markPicture, std::function<void(Vec2)> tap);
  ~ButtonFocus();
  ButtonFocus(const ButtonFocus&) = delete;
  ButtonFocus& operator=(const ButtonFocus&) = delete;

  // The first move shows the mark on the button nearest the screen's centre; later ones move it
  // to the nearest button in that direction (Next and Previous in reading order, round). Up or
  // Down with no button that way scrolls the front-most list a page, so rows without buttons
  // can be read too.
  void move(Move move);
  // Press and release: the button shows pressed while held and acts on release, as under a
  // finger (a text field is tapped, which starts typing). With the mark hidden a press only
  // shows it; with no button at all it taps the screen's centre.
  void pressDown();
  void pressUp();
  // The pointer was used: the mark goes until the next move.
  void hide();
  // Once a frame: the mark follows its button, moves on when the button went away (a new screen
  // or dialog brings the mark to its own central button) and hides while there is none.
  void update();

  bool isShown() const { return shown_; }
  // A layer that claims every touch stands in front of the scene (a dialog, the relive offer,
  // the result screen, pause).
  bool modalInFront();
  // The button or text field the mark is on, if any.
  std::shared_ptr<Node> focused() const { return focused_.lock(); }

 private:
  struct Scan {
    std::vector<std::shared_ptr<Node>> buttons;
    std::vector<std::shared_ptr<ScrollView>> lists;  // front-most first
    bool modal = false;
  };
  Scan scan() const;
  void focus(const std::shared_ptr<Node>& target);
  static void scrollIntoView(Node& target);
  static void scrollAPage(ScrollView& list, Move move);
  void placeMark();
  static std::shared_ptr<Node> nearestTo(Vec2 point, const std::vector<std::shared_ptr<Node>>& buttons);
  std::shared_ptr<Node> inDirection(Move move, const std::vector<std::shared_ptr<Node>>& buttons) const;

  std::string markPicture_;
  std::function<void(Vec2)> tap_;
  bool shown_ = false;
  std::weak_ptr<Node> focused_;
  std::weak_ptr<Node> pressed_;
  std::weak_ptr<Scale9Sprite> mark_;
};

}  // namespace engine
