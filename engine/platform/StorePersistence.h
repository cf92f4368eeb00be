#pragma once
#include <functional>
#include <string>

namespace engine {

// Where the store's files outlive the program. On the desktop the data folder is on disk and a
// rename is durable; the browser keeps files in memory and copies them to IndexedDB when told.

// Makes `dir` the persistent folder and reads back what it held; `ready` runs once it is loaded
// (at once on the desktop; after IndexedDB answered in the browser).
void mountPersistentFolder(const std::string& dir, std::function<void(bool ok)> ready);
// Called after each store write: that write survives a closed tab from here on.
void persistWrites();

}  // namespace engine
