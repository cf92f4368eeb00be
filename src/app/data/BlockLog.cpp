/*
 * Passes a handler's verdict through and logs the block's key when it is false.
 */
#include "app/data/BlockLog.h"

#include "engine/log/Log.h"

bool acceptBlock(bool readable, const char* key) {
  if (!readable) engine::log::info("数据块 %s 格式不对，已忽略", key);
  return readable;
}
