#pragma once

#include <memory>
#include <string>

namespace updraft::server::test {

// Which backends the server tests run on, from UPDRAFT_TEST_BACKEND: "sqlite" (the default),
// "postgresql" (boards in memory) or "postgresql+redis" (two instances on one database and one
// Redis). The services come from UPDRAFT_TEST_POSTGRES and UPDRAFT_TEST_REDIS, which
// scripts/services.sh sets.
struct TestBackend {
  bool postgres = false;
  bool redis = false;
  int instances = 1;

  static const TestBackend& current();
  // Why the backend cannot be used here; empty when it can.
  std::string unavailable() const;
};

// A database of its own on the test PostgreSQL, dropped with everything in it.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& url() const { return url_; }
  const std::string& name() const { return name_; }
  // Cuts every connection to this database, as a database restart would.
  void dropConnections() const;

 private:
  std::string name_;
  std::string url_;
};

std::string testRedisUrl();

}  // namespace updraft::server::test
