#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace updraft::server::test {

// A plain TCP connection, for saying exactly what a client sends and when.
class RawConnection {
 public:
  // From a source address of its own on the loopback network (127.0.0.0/8), as another player's
  // address would be.
  explicit RawConnection(int port, const std::string& source = "127.0.0.1") : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                 connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(fd_); }

  bool connected() const { return connected_; }
  bool send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const auto wrote = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (wrote <= 0) return false;
      sent += static_cast<std::size_t>(wrote);
    }
    return true;
  }
  // What arrives until the text is seen, the server closes, or the wait runs out.
  std::string receiveUntil(const std::string& text, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (received_.find(text) == std::string::npos && !closedByServer_) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      char chunk[4096];
      const auto got = recv(fd_, chunk, sizeof chunk, 0);
      if (got <= 0) {
        closedByServer_ = true;
      } else {
        received_.append(chunk, static_cast<std::size_t>(got));
      }
    }
    return received_;
  }
  bool closedByServer() const { return closedByServer_; }
  void forgetReceived() { received_.clear(); }

 private:
  int fd_;
  bool connected_ = false;
  bool closedByServer_ = false;
  std::string received_;
};

}  // namespace updraft::server::test
