#pragma once

#include <pthread.h>

namespace updraft::server {

// Names the calling thread as `top -H` and perf show it (at most 15 characters).
inline void nameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }

}  // namespace updraft::server
