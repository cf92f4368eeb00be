/*
 * Checks the layer around each game route: how a request body is decoded, when a token is
 * accepted, which requests get a plain HTTP error and what is logged. Each test drives a running
 * server through the harness client, where callRaw sends a body exactly as given and call takes
 * JSON. Refusals inside the protocol come back as a code in the reply, while unknown paths, wrong
 * methods and oversized bodies show up as an HTTP status. Most tests log in first, because the
 * token from that login is what later calls present.
 */
#include "ServerHarness.h"
#include "config/Base64.h"

#include <gtest/gtest.h>

using nlohmann::json;
using namespace updraft::server::test;

namespace {

// gtest builds a new fixture for each test, so each one gets its own ServerHarness and can count
// log lines from its own requests alone.
class EnvelopeTest : public ::testing::Test {
 protected:
  ServerHarness server;
};

struct BadBody {
  const char* name;
  std::string body;
};

TEST_F(EnvelopeTest, BodiesThatAreNotBase64OfAnObjectAnswer201) {
  const Player player = server.login(11);
  const std::vector<BadBody> bodies = {
      {"not Base64", "!!!!"},
      {"Base64 with a line break", Base64::encode(R"({"type":0})") + "\n"},
      {"length not a multiple of four", "eyJ"},
      {"empty", ""},
      {"not JSON", Base64::encode("type=0&device=1")},
      {"truncated JSON", Base64::encode(R"({"type":0,)")},
      {"an array", Base64::encode("[1,2]")},
      {"a number", Base64::encode("42")},
      {"a string", Base64::encode(R"("hello")")},
      {"null where a payload is needed", Base64::encode("null")},
  };
  for (const auto& bad : bodies) {
    EXPECT_EQ(server.client().callRaw("/login", bad.body).code, 201) << bad.name;
    // A valid token goes along here, so 201 can only come from the body.
    EXPECT_EQ(server.client().callRaw("/kwo/shop_buy", bad.body, player.token).code, 201) << bad.name;
  }
}

TEST_F(EnvelopeTest, RoutesWithoutPayloadTakeNullOrAnObject) {
  const Player player = server.login(12);
  // The literal is Base64 of the four characters null.
  EXPECT_EQ(server.client().callRaw("/kwo/user", "bnVsbA==", player.token).code, 0);
  EXPECT_EQ(server.client().call("/kwo/shop_list", json::object(), player.token).code, 0);
  // An array is refused even on a route that needs no payload: the body has to be null or an
  // object.
  EXPECT_EQ(server.client().call("/kwo/sign_list", json::array(), player.token).code, 201);
}

TEST_F(EnvelopeTest, TokenMissingUnknownAndExpired) {
  const Player player = server.login(13);
  const std::vector<std::string> routes = {"/kwo/user",      "/kwo/shop_list", "/kwo/shop_buy",
                                           "/kwo/game_over", "/kwo/ranking",   "/kwo//modify_name_or_icon",
                                           "/kwo/sign_list", "/kwo/day_sign"};
  for (const auto& route : routes) {
    // shop_buy needs a payload, yet a null one answers 101 here and not 201, so the token is
    // judged before the payload.
    EXPECT_EQ(server.client().call(route, nullptr, "").code, 101) << route;
    EXPECT_EQ(server.client().call(route, nullptr, "0123456789abcdef0123456789abcdef").code, 102) << route;
    // A real token with one character added must count as unknown, which rules out matching by
    // prefix.
    EXPECT_EQ(server.client().call(route, nullptr, player.token + "x").code, 102) << route;
  }
  // Valid for thirty days, to the second.
  server.advance(30 * 86400 - 1);
  EXPECT_EQ(server.call("/kwo/user", nullptr, player).code, 0);
  // This brings the total to 2,592,000 seconds, so a token is already expired at exactly thirty
  // days. It answers 103, distinct from the 102 of a token that was never issued.
  server.advance(1);
  EXPECT_EQ(server.call("/kwo/user", nullptr, player).code, 103);
  // A new login issues a token that works again.
  const Player again = server.login(13);
  // The same harness number leads back to the same account; only the token is new.
  EXPECT_EQ(again.id, player.id);
  EXPECT_EQ(server.call("/kwo/user", nullptr, again).code, 0);
}

TEST_F(EnvelopeTest, ErrorAnswersCarryNoBlocks) {
  const auto reply = server.client().call("/kwo/user", nullptr, "");
  EXPECT_EQ(reply.code, 101);
  EXPECT_TRUE(reply.data.is_object());
  EXPECT_TRUE(reply.data.empty());
}

TEST_F(EnvelopeTest, OtherPathsAndMethodsGetHttpErrorsWithoutData) {
  auto& http = server.client().http();
  const auto unknown = http.Post("/kwo/nothing", Base64::encode("null"), "text/plain");
  // An httplib result is empty when no response arrived, so this has to stop the test before the
  // result is dereferenced.
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  EXPECT_TRUE(unknown->body.empty());
  // The profile route is only known with its double slash.
  const auto single = http.Post("/kwo/modify_name_or_icon", Base64::encode("null"), "text/plain");
  ASSERT_TRUE(single);
  EXPECT_EQ(single->status, 404);
  const auto get = http.Get("/kwo/user");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);
  EXPECT_TRUE(get->body.empty());
  const auto getUnknown = http.Get("/");
  ASSERT_TRUE(getUnknown);
  EXPECT_EQ(getUnknown->status, 404);
}

TEST_F(EnvelopeTest, BodiesOver64KiBAreRefused) {
  const Player player = server.login(14);
  // 65,540 characters is still a multiple of four, so the length is valid Base64 and only the size
  // can be the cause of the refusal.
  const std::string huge(64 * 1024 + 4, 'A');
  httplib::Client http("127.0.0.1", server.port());
  const auto sized = http.Post("/kwo/user", {{"token", player.token}}, huge, "text/plain");
  ASSERT_TRUE(sized);
  EXPECT_EQ(sized->status, 413);
  EXPECT_TRUE(sized->body.empty());

  // Without a length up front the reader stops at the limit.
  httplib::Client chunkedHttp("127.0.0.1", server.port());
  std::size_t sent = 0;
  const auto chunked = chunkedHttp.Post(
      "/kwo/user", {{"token", player.token}},
      [&](std::size_t, httplib::DataSink& sink) {
        if (sent >= huge.size()) {
          sink.done();
          return true;
        }
        sink.write(huge.data() + sent, 4096);
        sent += 4096;
        return true;
      },
      "text/plain");
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->status, 413);

  // Just under the limit is read and judged as a body.
  const std::string fits(64 * 1024, 'A');
  // These 65,536 characters are exactly the limit and valid Base64, but they decode to zero bytes,
  // which are not JSON. The answer is therefore 201 and not 413.
  EXPECT_EQ(server.client().callRaw("/kwo/user", fits, player.token).code, 201);
}

TEST_F(EnvelopeTest, LogHasOneJsonLinePerRequestAndNeverTheTokenOrTheDevice) {
  const Player player = server.login(15);
  server.call("/kwo/user", nullptr, player);
  server.call("/kwo/shop_buy", {{"shopItemId", 99}}, player);
  const auto lines = server.logLines();
  // One line each for the login, the user call and the purchase; the indexes below rely on that
  // order.
  ASSERT_EQ(lines.size(), 3u);
  std::vector<json> parsed;
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(player.token), std::string::npos) << line;
    EXPECT_EQ(line.find(std::to_string(ServerHarness::wideDevice(15))), std::string::npos) << line;
    parsed.push_back(json::parse(line));
    EXPECT_EQ(parsed.back()["level"], "info");
    EXPECT_EQ(parsed.back()["event"], "request");
    EXPECT_TRUE(parsed.back()["ms"].is_number()) << line;
  }
  EXPECT_EQ(parsed[0]["route"], "/login");
  EXPECT_EQ(parsed[1]["account"], player.id);
  EXPECT_EQ(parsed[2]["route"], "/kwo/shop_buy");
  // A refused purchase is still logged at level info, with its refusal in the code field.
  EXPECT_EQ(parsed[2]["code"], 1001);
}

}  // namespace
