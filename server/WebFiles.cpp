/*
 * Loads a folder into memory once and answers requests from that map. The constructor strips .br
 * and .gz from file names, so the copies of one file gather under one key, each with its own ETag,
 * and then drops names without a plain copy. answer() relies on that: it picks a compressed copy
 * the request accepts, or else the plain one. The map does not change after construction, so a
 * changed folder needs a new WebFiles.
 */
#include "server/WebFiles.h"

#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace updraft::server {
namespace {

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string etagOf(const std::string& content) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(content.data()), content.size(), digest.data());
  std::string hex = "\"";
  char two[3];
  // Twelve digest bytes give 24 hex digits; the quotes are part of an ETag's syntax.
  for (int i = 0; i < 12; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex + "\"";
}

// Whether an Accept-Encoding header takes `coding` (a q=0 refuses it).
bool accepts(const std::string& header, const std::string& coding) {
  std::stringstream items(header);
  std::string item;
  while (std::getline(items, item, ',')) {
    // From " br ;q=0.5" the trimming makes the name "br" and leaves "q=0.5" after the semicolon;
    // an item of blanks alone becomes empty and matches nothing.
    item.erase(0, item.find_first_not_of(" \t"));
    const auto semicolon = item.find(';');
    std::string name = item.substr(0, semicolon);
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name != coding && name != "*") continue;
    if (semicolon == std::string::npos) return true;
    // Only a zero weight refuses: "q=0" and "q=0.000" match, "q=0.5" does not, since only zeros
    // may follow the point. The first item that matches decides, so "br;q=0, *" refuses br.
    static const std::regex zero(R"(q\s*=\s*0(\.0*)?\s*$)");
    return !std::regex_search(item.substr(semicolon + 1), zero);
  }
  return false;
}

}  // namespace

const char* WebFiles::contentTypeFor(const std::string& name) {
  static const std::pair<const char*, const char*> kTypes[] = {{".html", "text/html; charset=utf-8"},
                                                               {".js", "text/javascript; charset=utf-8"},
                                                               {".wasm", "application/wasm"},
                                                               {".data", "application/octet-stream"},
                                                               {".webmanifest", "application/manifest+json"},
                                                               {".json", "application/json"},
                                                               {".png", "image/png"},
                                                               {".svg", "image/svg+xml"},
                                                               {".ico", "image/x-icon"},
                                                               {".css", "text/css; charset=utf-8"}};
  const std::string extension = std::filesystem::path(name).extension().string();
  for (const auto& [ext, type] : kTypes)
    if (extension == ext) return type;
  return "application/octet-stream";
}

bool WebFiles::isHashedName(const std::string& name) {
  // A slash rules a name out, so a hashed file in a subfolder is revalidated like the rest.
  static const std::regex hashed(R"(^[^/]*\.[0-9a-f]{12}\.[a-z0-9]+$)");
  return std::regex_match(name, hashed);
}

WebFiles::WebFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_directory(folder, error))
    throw std::runtime_error("--web " + folder + ": not a folder (build it with ./run.sh --web)");
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // Forward slashes on every platform, so that the key equals the request path without its first
    // slash: icons/a.png for /icons/a.png.
    std::string name = fs::relative(entry.path(), folder).generic_string();
    std::string encoding = "identity";
    for (const auto& [suffix, coding] : {std::pair{".br", "br"}, std::pair{".gz", "gzip"}}) {
      if (name.size() > 3 && name.compare(name.size() - 3, 3, suffix) == 0) {
        name.resize(name.size() - 3);
        encoding = coding;
      }
    }
    std::string content = readWhole(entry.path());
    // Hashed from the bytes as stored, compressed or not, and before the move below takes content
    // away.
    std::string etag = etagOf(content);
    files_[name].byEncoding[encoding] = Variant{std::move(content), std::move(etag)};
  }
  // A compressed copy without its plain file is not served: every browser must have something.
  for (auto it = files_.begin(); it != files_.end();)
    it = it->second.byEncoding.count("identity") ? std::next(it) : files_.erase(it);
  // Checked after the pruning, so a folder with only index.html.br is refused too.
  if (!files_.count("index.html")) throw std::runtime_error("--web " + folder + ": no index.html in it");
}

std::optional<HttpAnswer> WebFiles::answer(const HttpRequest& request) const {
  std::string name = request.path.empty() || request.path == "/" ? "index.html" : request.path.substr(1);
  const auto found = files_.find(name);
  if (found == files_.end()) return std::nullopt;
  const auto& variants = found->second.byEncoding;
  std::string encoding = "identity";
  // Tried in this order whatever weights the header gives: "gzip, br;q=0.1" gets br if that copy
  // exists.
  for (const char* coding : {"br", "gzip"}) {
    if (variants.count(coding) && accepts(request.acceptEncoding, coding)) {
      encoding = coding;
      break;
    }
  }
  // at() finds the plain copy because the constructor kept no file without one.
  const Variant& variant = variants.at(encoding);
  HttpAnswer answer;
  answer.headers = {{"Content-Type", contentTypeFor(name)},
                    {"Cache-Control", isHashedName(name) ? "public, max-age=31536000, immutable" : "no-cache"},
                    {"ETag", variant.etag},
                    {"X-Content-Type-Options", "nosniff"}};
  if (variants.size() > 1) answer.headers.emplace_back("Vary", "Accept-Encoding");
  if (encoding != "identity") answer.headers.emplace_back("Content-Encoding", encoding);
  // A search inside the header, so a list of tags or a W/ prefix matches too; the 304 carries the
  // headers but no body.
  if (request.ifNoneMatch.find(variant.etag) != std::string::npos) {
    answer.status = 304;
    return answer;
  }
  answer.body = variant.content;
  return answer;
}

}  // namespace updraft::server
