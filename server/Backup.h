#pragma once

#include <string>

namespace updraft::server {

// Copies a SQLite database, while a server may be serving it, to a backup file: one consistent
// snapshot, written beside the target and renamed onto it once on disk, so a backup file is
// never half written. Throws std::runtime_error.
void backupDatabase(const std::string& database, const std::string& backup);

// Puts a backup back as the database, after checking it is whole and not from a newer server;
// refused while a server holds the database. Throws std::runtime_error.
void restoreDatabase(const std::string& backup, const std::string& database);

}  // namespace updraft::server
