#pragma once

#include "server/HttpServer.h"

#include <map>
#include <optional>
#include <string>

namespace updraft::server {

// The web edition's folder (what its build bundled), served beside the API on the same origin.
// The files are read whole when the server starts, so only names that were in the folder then
// can ever be answered: no path from a request reaches the file system. Each file goes out in the
// best encoding the browser accepts among those made at build time (NAME.br, NAME.gz, NAME);
// names that carry a content hash (updraft.0123456789ab.wasm) are cached for good, the others
// (the page, the manifest, the icons) revalidated with their ETag on every visit.
class WebFiles {
 public:
  // Throws std::runtime_error when the folder cannot be read or has no index.html.
  explicit WebFiles(const std::string& folder);
  // The answer for a GET or HEAD (the HTTP layer sends a HEAD's without the body), or none when
  // no such file was bundled.
  std::optional<HttpAnswer> answer(const HttpRequest& request) const;

  static const char* contentTypeFor(const std::string& name);
  static bool isHashedName(const std::string& name);

 private:
  struct Variant {
    std::string content;
    std::string etag;
  };
  struct File {
    std::map<std::string, Variant> byEncoding;  // "br", "gzip", "identity"
  };
  std::map<std::string, File> files_;
};

}  // namespace updraft::server
