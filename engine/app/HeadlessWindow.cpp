/*
 * Pairs a director with a HeadlessRenderer and sets its frame once, from the size given at
 * construction.
 */
#include "engine/app/HeadlessWindow.h"

#include "engine/app/Director.h"
#include "engine/render/HeadlessRenderer.h"

namespace engine {

std::unique_ptr<Director> HeadlessWindow::createDirector() {
  auto director = std::make_unique<Director>(std::make_unique<HeadlessRenderer>());
  director->setFrameSize(width_, height_);
  return director;
}

}  // namespace engine
