// The web edition's program: the game compiled to WebAssembly, run by the page (web/shell.html).
#include "WebProgram.h"

int main() {
  // Lives as long as the page: the browser's frame loop calls into it after main returns.
  static WebProgram program;
  program.start();
  return 0;
}
