// The store's folder in IndexedDB (Emscripten's IDBFS): files live in memory and are copied to
// the browser's persistent storage after every write, one copy at a time.
#include <emscripten/emscripten.h>

#include "engine/log/Log.h"
#include "engine/platform/StorePersistence.h"

namespace engine {
namespace {
std::function<void(bool)>& whenMounted() {
  static std::function<void(bool)> ready;
  return ready;
}
// clang-format off
EM_JS(void, mountIndexedDb, (const char* folder), {
  const dir = UTF8ToString(folder);
  try {
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    _updraftStoreMounted(0);
    return;
  }
  FS.syncfs(true, (error) => _updraftStoreMounted(error ? 0 : 1));
});
// clang-format on

// A write while a copy is under way is taken by one more copy after it.
// clang-format off
EM_JS(void, copyToIndexedDb, (), {
  const save = Module.updraftSave = Module.updraftSave || {busy: false, again: false};
  const run = () => {
    save.busy = true;
    save.again = false;
    FS.syncfs(false, (error) => {
      if (error) _updraftStoreSaveFailed();
      save.busy = false;
      if (save.again) run();
    });
  };
  if (save.busy) save.again = true; else run();
});
// clang-format on
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void updraftStoreMounted(int ok) {
  if (!ok) engine::log::warn("store: the browser's storage cannot be read; progress lasts until the tab closes");
  if (auto ready = std::move(whenMounted())) ready(ok != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void updraftStoreSaveFailed() {
  engine::log::warn("store: the browser refused to keep the latest change");
}

void mountPersistentFolder(const std::string& dir, std::function<void(bool)> ready) {
  whenMounted() = std::move(ready);
  mountIndexedDb(dir.c_str());
}

void persistWrites() { copyToIndexedDb(); }

}  // namespace engine
