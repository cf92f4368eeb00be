/*
 * Picks the backend for the server tests from environment variables, probes its services before
 * the tests run, and gives tests throwaway PostgreSQL databases. The choice is made once per
 * process; a failed probe becomes a skip reason. Each database is created and dropped over a
 * separate connection to the admin URL.
 */
#include "TestBackend.h"

#include "server/Postgres.h"
#include "server/Redis.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdlib>

namespace updraft::server::test {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string adminUrl() { return environment("UPDRAFT_TEST_POSTGRES"); }

// Skips every test, loudly, when the backend asked for cannot be reached.
class BackendCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string reason = TestBackend::current().unavailable();
    if (!reason.empty()) GTEST_SKIP() << reason;
  }
};

// Runs during static initialisation, so the check is registered before the tests start. GoogleTest
// takes ownership of the object, so nothing here deletes it.
const auto* const kBackendCheck = ::testing::AddGlobalTestEnvironment(new BackendCheck);

}  // namespace

const TestBackend& TestBackend::current() {
  static const TestBackend backend = [] {
    const std::string name = environment("UPDRAFT_TEST_BACKEND");
    TestBackend chosen;
    // "postgresql+redis" passes both this prefix test and the exact match below, so redis implies
    // postgres. Other names, the empty one included, leave both false with one instance.
    chosen.postgres = name.starts_with("postgresql");
    chosen.redis = name == "postgresql+redis";
    chosen.instances = chosen.redis ? 2 : 1;
    return chosen;
  }();
  return backend;
}

std::string TestBackend::unavailable() const {
  const char* const how = " (run the tests through scripts/services.sh, as ./test.sh does)";
  if (postgres) {
    if (adminUrl().empty()) return std::string("SKIPPING: no PostgreSQL, UPDRAFT_TEST_POSTGRES unset") + how;
    try {
      pg::Connection probe(adminUrl());
    } catch (const std::exception& failure) {
      return std::string("SKIPPING: ") + failure.what() + how;
    }
  }
  if (redis) {
    const auto address = redis::parseUrl(testRedisUrl());
    if (!address) return std::string("SKIPPING: no Redis, UPDRAFT_TEST_REDIS unset") + how;
    try {
      redis::Connection probe(*address);
    } catch (const std::exception& failure) {
      return std::string("SKIPPING: ") + failure.what() + how;
    }
  }
  return {};
}

std::string testRedisUrl() { return environment("UPDRAFT_TEST_REDIS"); }

TestDatabase::TestDatabase() {
  static std::atomic<int> made = 0;
  // The process id keeps parallel test processes apart and the counter keeps databases within one
  // process apart, as in updraft_test_4242_0, then updraft_test_4242_1.
  name_ = "updraft_test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
  const std::string admin = adminUrl();
  // Replaces whatever follows the last slash, so ".../postgres" becomes ".../updraft_test_4242_0".
  url_ = admin.substr(0, admin.rfind('/') + 1) + name_;
  // The name is this test's own digits: nothing from outside reaches the statement.
  pg::Connection(admin).execute(("CREATE DATABASE " + name_).c_str());
}

TestDatabase::~TestDatabase() {
  try {
    // PostgreSQL refuses to drop a database that has sessions on it; FORCE ends them first.
    pg::Connection(adminUrl()).execute(("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").c_str());
  } catch (const std::exception& failure) {
    // An exception must not leave a destructor, so a failed drop is reported as a test failure
    // instead.
    ADD_FAILURE() << failure.what();
  }
}

void TestDatabase::dropConnections() const {
  pg::Connection(adminUrl())
      .run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1", pg::Params().add(name_));
}

}  // namespace updraft::server::test
