#include "app/Network/RequestFeedback.h"

#include <cstdio>

// PROVISIONAL until the lock and tip widgets land.
namespace requestFeedback {
void showLock() {}
void hideLock() {}
void showTip(const std::string& text) { std::printf("tip: %s\n", text.c_str()); }
void showErrorTip(const std::string& code) { std::printf("配置表errorCode.xlsx不存在id = %s !\n", code.c_str()); }
}  // namespace requestFeedback
