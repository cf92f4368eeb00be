// The web edition's program: the game compiled to WebAssembly, run by the page (web/shell.html).
#include "WebProgram.h"

#include <emscripten/emscripten.h>

namespace {
// Lives as long as the page: the browser's frame loop calls into it after main returns.
WebProgram program;
}  // namespace

// For the browser tests (tests/web): where a picture shows, in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* updraftPictureBox(const char* picture) {
  static std::string answer;
  answer = program.pictureBox(picture);
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* updraftTextsShown() {
  static std::string answer;
  answer = program.textsShown();
  return answer.c_str();
}

// A file of the store (the run logs), as Base64; "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* updraftStoredFile(const char* name) {
  static std::string answer;
  answer = program.storedFile(name);
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double updraftSeconds() { return program.seconds(); }

int main() {
  program.start();
  return 0;
}
