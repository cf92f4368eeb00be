/*
 * Drives a test server through login and profile requests and judges it by reply codes, 0 for
 * accepted and 201 for refused, and by what it kept. Changes are usually read back through
 * /kwo/user, so an answer that merely looks right is not enough. Where the database itself has to
 * be filled or inspected, the server is stopped, the storage opened directly, and the server
 * started again. One test runs a second server with a tighter limit and tells apart equal refusals
 * by their log lines.
 */
#include "ServerHarness.h"
#include "server/Backends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

using nlohmann::json;
using namespace updraft::server::test;

namespace {

class AccountTest : public ::testing::Test {
 protected:
  // A failed call is recorded but does not end the test: gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  json user(const Player& player) {
    const auto reply = server.call("/kwo/user", nullptr, player);
    EXPECT_EQ(reply.code, 0);
    return reply.data["user"];
  }
  // Both fields are json rather than strings so that callers can also send wrong types, such as 5
  // or null for the name.
  int modify(const Player& player, const json& name, const json& icon) {
    return server.call("/kwo//modify_name_or_icon", {{"name", name}, {"icon", icon}}, player).code;
  }

  // gtest builds a new fixture for each test, so accounts and names never carry over from one test
  // to the next.
  ServerHarness server;
};

TEST_F(AccountTest, LoginCreatesAnAccountThatOwnsAndFliesPlaneOne) {
  const auto reply =
      server.client().call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(654321)}, {"icon", "3"}});
  ASSERT_EQ(reply.code, 0);
  const auto token = reply.data["token"].get<std::string>();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(reply.data["time"], ServerHarness::kStartTime);
  const auto id = reply.data["account"].get<std::int64_t>();

  const json record = user(Player{token, id});
  // The whole object is compared, so an added or missing field fails too. The planes are expected
  // as the text "[1]", not as a JSON array.
  EXPECT_EQ(record, (json{{"id", id},
                          {"name", "飞行员" + std::to_string(id)},
                          {"now_gold", 0},
                          {"icon", "3"},
                          {"now_plane", 1},
                          {"planes", "[1]"},
                          {"score", 0}}));
}

TEST_F(AccountTest, SameDeviceFindsTheSameAccountWithAFreshToken) {
  const Player first = server.login(1001, "2");
  const Player second = server.login(1001, "4");
  const Player other = server.login(1002);
  EXPECT_EQ(second.id, first.id);
  EXPECT_NE(second.token, first.token);
  EXPECT_NE(other.id, first.id);
  // Both tokens stay valid, and logging in again does not change the face.
  EXPECT_EQ(user(first)["icon"], "2");
  EXPECT_EQ(user(second)["id"], first.id);
  EXPECT_EQ(user(other)["id"], other.id);
}

// Accounts of old installs, made before the server refused narrow ids, as the database holds them.
std::map<std::int64_t, std::int64_t> seedOldAccounts(ServerHarness& server, const std::vector<std::int64_t>& devices) {
  // The storage is opened a second time here, so the server lets go of it first; the inner braces
  // close that second opening before the server starts again.
  server.stop();
  std::map<std::int64_t, std::int64_t> accounts;
  {
    updraft::server::Backends backends(server.settings());
    backends.storage().transact([&](updraft::server::StorageTransaction& tx) {
      // Creating the account in storage goes past the login request, which makes no account for a
      // narrow id it does not know.
      for (const auto device : devices) accounts[device] = tx.createAccount(device, 1);
    });
  }
  server.start();
  return accounts;
}

// Empty when the device has no account. Each call restarts the server.
std::optional<std::int64_t> storedAccountOf(ServerHarness& server, std::int64_t device) {
  server.stop();
  std::optional<std::int64_t> account;
  {
    updraft::server::Backends backends(server.settings());
    backends.storage().read([&](updraft::server::StorageTransaction& tx) { account = tx.accountOfDevice(device); });
  }
  server.start();
  return account;
}

constexpr std::int64_t kHandedOut = -1;  // the wide id the server handed out for the old one

struct DeviceLogin {
  const char* what;
  std::int64_t device;
  std::int64_t account;  // 0: refused; -1: a new account
  bool handsOutNewDevice;
};

TEST_F(AccountTest, OldDeviceIdsAreMovedToWideOnesAndUnknownOnesMakeNoAccount) {
  const auto old = seedOldAccounts(server, {654321, 7, 1'234'567});
  // The rows share one server and their order matters: the first two get a wide id for 654321, the
  // third logs in with it, and only then is 654321 refused. With the third and fourth rows
  // swapped, the old id would still be accepted.
  const DeviceLogin logins[] = {
      {"an old id at its next login", 654321, old.at(654321), true},
      {"the old id again, before the new one has logged in", 654321, old.at(654321), true},
      {"the new id", kHandedOut, old.at(654321), false},
      {"the old id once the new one has logged in", 654321, 0, false},
      {"a one-digit old id", 7, old.at(7), true},
      {"an id wider than six digits but still narrow", 1'234'567, old.at(1'234'567), true},
      {"a guessed old id", 654322, 0, false},
      {"device 0", 0, 0, false},
      {"a wide id beyond what the game makes", kLargestDevice + 1, 0, false},
      {"a new wide id", ServerHarness::wideDevice(5), -1, false},
  };
  std::int64_t handedOut = 0;
  for (const auto& login : logins) {
    // The wide id is known only once the first row has run, so the table holds a marker that is
    // replaced here.
    const std::int64_t device = login.device == kHandedOut ? handedOut : login.device;
    const auto reply = server.client().call("/login", {{"type", 0}, {"device", device}, {"icon", "1"}});
    if (login.account == 0) {
      EXPECT_EQ(reply.code, 201) << login.what;
      continue;
    }
    ASSERT_EQ(reply.code, 0) << login.what;
    // A new account's id cannot be known beforehand, so a -1 row checks only that the login
    // succeeds and hands out no device.
    if (login.account > 0) {
      EXPECT_EQ(reply.data["account"], login.account) << login.what;
    }
    EXPECT_EQ(reply.data.contains("device"), login.handsOutNewDevice) << login.what;
    if (!login.handsOutNewDevice) continue;
    const auto wide = reply.data["device"].get<std::int64_t>();
    EXPECT_TRUE(isWideDevice(wide)) << login.what << ": " << wide;
    // Ids 7 and 1'234'567 get wide ids of their own; without this line they would be compared with
    // the one given for 654321.
    if (login.device != 654321) continue;
    // A lost answer must not lose the account: asked again, the old id gets the same new one.
    if (handedOut != 0) {
      EXPECT_EQ(wide, handedOut) << login.what;
    }
    handedOut = wide;
  }
  // The refused ids made no account.
  for (const std::int64_t device : {std::int64_t{654322}, std::int64_t{0}, kLargestDevice + 1}) {
    // The 201 shows only what the client was told; the storage shows that nothing was written.
    EXPECT_FALSE(storedAccountOf(server, device)) << device;
  }
}

TEST_F(AccountTest, GuessesAtOldDeviceIdsArePacedLikeNewAccounts) {
  updraft::server::ServerLimits limits = ServerHarness::openLimits();
  // Three is used up by guesses 101, 102 and 103, so 104 and the wide id after it both find the
  // hour's allowance spent.
  limits.newAccountsPerHour = 3;
  ServerHarness paced(limits);
  for (int guess = 1; guess <= 3; ++guess) {
    EXPECT_EQ(paced.client().call("/login", {{"type", 0}, {"device", 100 + guess}, {"icon", "1"}}).code, 201);
  }
  // An unknown id and a guess over the limit both answer 201, so the log is what tells them apart.
  const auto lines = paced.logLines();
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& line) { return line.find("old device id unknown") != std::string::npos; }),
      3);
  EXPECT_EQ(paced.client().call("/login", {{"type", 0}, {"device", 104}, {"icon", "1"}}).code, 201);
  const auto later = paced.logLines();
  EXPECT_TRUE(std::any_of(later.begin(), later.end(), [](const std::string& line) {
    return line.find("too many guesses at old device ids") != std::string::npos;
  }));
  // The pace was spent by the guesses: no new account either, this hour.
  EXPECT_EQ(paced.client().call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(1)}, {"icon", "1"}}).code,
            201);
}

TEST_F(AccountTest, LoginRejectsWrongFields) {
  // The largest number here is 2^64 - 1, which JSON can carry as an unsigned value but
  // std::int64_t cannot hold.
  const std::vector<json> payloads = {
      {{"device", 5}, {"icon", "1"}},
      {{"type", 1}, {"device", 5}, {"icon", "1"}},
      {{"type", "0"}, {"device", 5}, {"icon", "1"}},
      {{"type", 0}, {"icon", "1"}},
      {{"type", 0}, {"device", "5"}, {"icon", "1"}},
      {{"type", 0}, {"device", 5.5}, {"icon", "1"}},
      {{"type", 0}, {"device", -5}, {"icon", "1"}},
      {{"type", 0}, {"device", 18446744073709551615ull}, {"icon", "1"}},
      {{"type", 0}, {"device", 5}},
      {{"type", 0}, {"device", 5}, {"icon", 1}},
      {{"type", 0}, {"device", 5}, {"icon", "0"}},
      {{"type", 0}, {"device", 5}, {"icon", "5"}},
      {{"type", 0}, {"device", 5}, {"icon", "12"}},
  };
  for (const auto& payload : payloads) {
    EXPECT_EQ(server.client().call("/login", payload).code, 201) << payload.dump();
  }
}

TEST_F(AccountTest, ProfileChangesNameAndFace) {
  const Player player = server.login(2001);
  const std::string defaultName = user(player)["name"];

  // An empty name means keep the present one, so the face can be changed alone.
  auto reply = server.call("/kwo//modify_name_or_icon", {{"name", ""}, {"icon", "4"}}, player);
  ASSERT_EQ(reply.code, 0);
  EXPECT_EQ(reply.data["user"]["name"], defaultName);
  EXPECT_EQ(reply.data["user"]["icon"], "4");

  // Eight characters as sent, four once the outer spaces are cut: the limit of six applies to the
  // trimmed name.
  reply = server.call("/kwo//modify_name_or_icon", {{"name", "  云端飞行  "}, {"icon", "2"}}, player);
  ASSERT_EQ(reply.code, 0);
  EXPECT_EQ(reply.data["user"]["name"], "云端飞行");
  EXPECT_EQ(user(player)["icon"], "2");
}

TEST_F(AccountTest, ProfileNamesAreCountedInCharacters) {
  const Player player = server.login(2002);
  // Six characters but 18 bytes in UTF-8, so a limit counted in bytes would refuse it.
  EXPECT_EQ(modify(player, "一二三四五六", "1"), 0);
  EXPECT_EQ(user(player)["name"], "一二三四五六");
  // Marks and fillers are fine beside a visible character.
  for (const std::string name : {"e\u0301", "\u2764\ufe0f", "a\u3164b"}) {
    EXPECT_EQ(modify(player, name, "1"), 0) << name;
    EXPECT_EQ(user(player)["name"], name);
  }
  // What a player sees as one character is one: a family (joined by zero-width joiners), a
  // flag, a waving hand with its skin tone.
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  // Each name counts as exactly six. One family is five code points, so six of them are 30; the
  // flag and the waving hand are two code points each, which makes seven with the five letters.
  for (const std::string& name : std::vector<std::string>{family + family + family + family + family + family,
                                                          "\U0001F1E8\U0001F1F3abcde", "\U0001F44B\U0001F3FDabcde"}) {
    EXPECT_EQ(modify(player, name, "1"), 0) << name;
    EXPECT_EQ(user(player)["name"], name);
  }
  // Leaves a known name in place for the last check to find after all the refusals.
  EXPECT_EQ(modify(player, "abcdef", "1"), 0);

  // The family with six letters counts as seven. The joiner accepted inside a family is refused
  // between plain letters or at the end.
  const std::vector<json> refused = {family + "abcdef", "a\u200db", "ab\u200d", "一二三四五六七", "abcdefg", "   ",
                                     "\u3000", "a\u0001b", "tab\there", "a\u007fb", "a\u0085b", "li\nne", 5, nullptr,
                                     // Nothing visible, or text that hides or reorders itself.
                                     "\u200b", " \u200b ", "\u200d\u200c", "\ufeff", "\u3164", "\u0301", "\ufe0f",
                                     "ab\u202ecd", "a\u2066b\u2069", "a\u200bb", "\u00ad"};
  for (const auto& name : refused) EXPECT_EQ(modify(player, name, "1"), 201) << name.dump();
  // The name would pass here, so the refusal is down to the face: "5" is out of range and 2 is a
  // number, not a string.
  EXPECT_EQ(modify(player, "ok", "5"), 201);
  EXPECT_EQ(modify(player, "ok", 2), 201);
  // A missing name is refused, unlike an empty one.
  EXPECT_EQ(server.call("/kwo//modify_name_or_icon", {{"icon", "1"}}, player).code, 201);
  // A refused change leaves everything as it was.
  EXPECT_EQ(user(player)["name"], "abcdef");
}

TEST_F(AccountTest, InjectionShapedNamesAreStoredAndReturnedVerbatim) {
  // Each name is at most six characters, so none is turned away for its length.
  const std::vector<std::string> names = {"');--", "' OR 1", "\"; x", "<a>&", "%s%n", "\\0'"};
  std::int64_t device = 3000;
  for (const auto& name : names) {
    // Every name gets its own account, on devices 3001 to 3006.
    const Player player = server.login(++device);
    ASSERT_EQ(modify(player, name, "1"), 0) << name;
    EXPECT_EQ(user(player)["name"], name);
    // Stars bring the player onto the gold board, where the name comes back by a second route
    // besides the user record.
    server.giveGold(player, 7);
    const auto board = server.call("/kwo/ranking", {{"type", 2}}, player);
    bool listed = false;
    // rankUser holds the asking player even outside the top five. That matters for the sixth name:
    // all own 7 stars, and ties go to whoever got there first.
    for (const auto& entry : board.data["rankUser"]) {
      if (entry["uid"] == player.id) listed = entry["nickname"] == name;
    }
    EXPECT_TRUE(listed) << name;
  }
}

}  // namespace
