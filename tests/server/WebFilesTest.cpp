/*
 * Checks how WebFiles chooses a stored copy, its cache headers and its refusals, mostly by calling
 * it directly on a small folder written for each test. One test goes through a running GameServer
 * instead, because HEAD handling and Content-Length have to be seen as raw bytes on the wire.
 */
#include "server/WebFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "RawConnection.h"
#include "ServerHarness.h"
#include "server/GameServer.h"

namespace updraft::server::test {
namespace {

// Compares names case-sensitively and returns the first match. A missing header and an empty one
// both give "", which the tests use to assert absence.
std::string header(const HttpAnswer& answer, const std::string& name) {
  for (const auto& [n, v] : answer.headers)
    if (n == name) return v;
  return "";
}

class WebFilesTest : public ::testing::Test {
 protected:
  // The files cover the different cases: a page with plain, gzip and Brotli copies, a hashed name
  // with two copies, an icon with one, and a compressed file that has no plain copy.
  void SetUp() override {
    write("index.html", "<html>page</html>");
    write("index.html.gz", "gz-page");
    write("index.html.br", "br-page");
    write("updraft.0123456789ab.wasm", "wasm");
    write("updraft.0123456789ab.wasm.br", "br-wasm");
    write("icon-192.png", "png");
    write("orphan.js.gz", "no plain copy");
  }
  void write(const std::string& name, const std::string& content) {
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // WebFiles reads the folder.
    std::ofstream(dir.path() / name, std::ios::binary) << content;
  }
  HttpAnswer get(const std::string& path, const std::string& accept = "", const std::string& etag = "",
                 const std::string& method = "GET") {
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.acceptEncoding = accept;
    request.ifNoneMatch = etag;
    // Builds a new WebFiles for each request, so no state carries over from one call to the next.
    auto answer = WebFiles(dir.path().string()).answer(request);
    // Status -1 stands for "no answer from WebFiles", which no HTTP status can be confused with.
    return answer ? *answer : HttpAnswer{-1, {}};
  }
  TempDir dir;
};

TEST_F(WebFilesTest, PicksTheBestEncodingTheBrowserTakes) {
  struct Case {
    std::string accept, body, encoding;
  };
  // "br;q=0" explicitly refuses Brotli, so gzip wins although a Brotli copy exists; "*" accepts
  // anything and gets Brotli.
  for (const Case& c : {Case{"gzip, deflate, br", "br-page", "br"}, Case{"gzip", "gz-page", "gzip"},
                        Case{"br;q=0, gzip", "gz-page", "gzip"}, Case{"", "<html>page</html>", ""},
                        Case{"identity", "<html>page</html>", ""}, Case{"*", "br-page", "br"}}) {
    const auto answer = get("/", c.accept);
    EXPECT_EQ(answer.status, 200) << c.accept;
    EXPECT_EQ(answer.body, c.body) << c.accept;
    EXPECT_EQ(header(answer, "Content-Encoding"), c.encoding) << c.accept;
    EXPECT_EQ(header(answer, "Vary"), "Accept-Encoding");
    EXPECT_EQ(header(answer, "Content-Type"), "text/html; charset=utf-8");
  }
}

TEST_F(WebFilesTest, HashedNamesAreCachedForGoodThePageIsRevalidated) {
  const auto wasm = get("/updraft.0123456789ab.wasm", "br");
  EXPECT_EQ(header(wasm, "Content-Type"), "application/wasm");
  // 31536000 seconds is 365 days. That suits a name carrying a content hash, since changed content
  // would come under a new name; the page keeps its name and so must be revalidated.
  EXPECT_EQ(header(wasm, "Cache-Control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(wasm.body, "br-wasm");
  EXPECT_EQ(header(get("/index.html"), "Cache-Control"), "no-cache");
  const auto icon = get("/icon-192.png", "br");
  EXPECT_EQ(header(icon, "Cache-Control"), "no-cache");
  EXPECT_EQ(header(icon, "Content-Type"), "image/png");
  EXPECT_EQ(header(icon, "Vary"), "") << "a file with one copy varies with nothing";
}

TEST_F(WebFilesTest, AKnownCopyIsAnswered304) {
  const std::string etag = header(get("/", "gzip"), "ETag");
  ASSERT_FALSE(etag.empty());
  const auto again = get("/", "gzip", etag);
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  EXPECT_EQ(get("/", "br", etag).status, 200) << "another encoding is another copy";
}

// On the wire a HEAD says what its GET would, length included, and sends no body.
TEST_F(WebFilesTest, AHeadOnTheWireGivesItsGetsHeadersWithoutTheBody) {
  // The database gets a folder of its own, apart from the one being served.
  TempDir data;
  ServerSettings settings;
  settings.databasePath = (data.path() / "updraft.db").string();
  settings.webDir = dir.path().string();
  auto server = GameServer::start(settings);
  auto exchange = [&](const std::string& method, const std::string& path) {
    RawConnection connection(server->port());
    // "Connection: close" makes the end of the stream mark the end of the answer, so the whole of
    // it can be compared.
    connection.send(method + " " + path + " HTTP/1.1\r\nHost: localhost\r\nAccept-Encoding: br\r\n" +
                    "Connection: close\r\n\r\n");
    return connection.receiveUntil("the server closes first");
  };
  for (const char* path : {"/", "/updraft.0123456789ab.wasm", "/icon-192.png"}) {
    const std::string get = exchange("GET", path), head = exchange("HEAD", path);
    const auto headEnd = get.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos) << get;
    // The 4 keeps the blank line that ends the head, so a HEAD answer with even one body byte
    // fails the comparison.
    EXPECT_EQ(head, get.substr(0, headEnd + 4)) << path;
    // The body is what follows the head: for the wasm file that is "br-wasm", so HEAD must
    // announce a length of 7.
    EXPECT_NE(head.find("Content-Length: " + std::to_string(get.size() - headEnd - 4) + "\r\n"), std::string::npos)
        << head;
  }
  server->stop();
}

TEST_F(WebFilesTest, OnlyBundledNamesAreServed) {
  // Covers a missing file, one with just a compressed copy, a compressed copy asked for by its own
  // name, and paths with dot segments, a doubled slash or percent escapes.
  for (const char* path : {"/missing.js", "/orphan.js", "/../index.html", "/./index.html", "//index.html",
                           "/index.html.gz", "/%2e%2e/etc/passwd"})
    EXPECT_EQ(get(path).status, -1) << path;
}

TEST_F(WebFilesTest, AFolderWithoutAPageIsRefusedAtStart) {
  TempDir empty;
  EXPECT_THROW(WebFiles(empty.path().string()), std::runtime_error);
  EXPECT_THROW(WebFiles((empty.path() / "none").string()), std::runtime_error);
}

}  // namespace
}  // namespace updraft::server::test
