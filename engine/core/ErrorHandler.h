#pragma once
#include <exception>
#include <functional>
#include <string>

namespace engine {

// Where an error that escapes a callback goes. The failing callback is abandoned; the frame goes on.
void setErrorHandler(std::function<void(const std::string&)> handler);
void reportError(const std::string& message);

template <class Fn>
void invokeGuarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    reportError(e.what());
  } catch (...) {
    reportError("unknown error");
  }
}

}  // namespace engine
