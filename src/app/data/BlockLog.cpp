#include "app/data/BlockLog.h"

#include <cstdio>

bool acceptBlock(bool readable, const char* key) {
  if (!readable) std::printf("数据块 %s 格式不对，已忽略\n", key);
  return readable;
}
