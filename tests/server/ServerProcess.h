#pragma once

#include <sys/types.h>
#include <cstdio>
#include <string>
#include <vector>

namespace updraft::server::test {

// The real program on a free loopback port, quiet, with the options given; killed with SIGKILL
// when the test has not stopped it by then.
class ServerProcess {
 public:
  // `options` follow --listen 127.0.0.1:0 --db DATABASE --quiet.
  explicit ServerProcess(const std::string& database, std::vector<std::string> options = {"--commit-burst", "30"});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& firstLine() const { return firstLine_; }
  // The next line the program prints on standard output (empty once it has ended).
  std::string nextLine();
  // Sends the signal and waits for the program to end; returns its wait status.
  int signal(int number) {
    send(number);
    return wait();
  }
  void send(int number);
  int wait();

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  std::string firstLine_;
  int port_ = 0;
};

// Runs updraft-server with the arguments (as shell words) to its end: its exit code and what it
// printed on both streams.
struct ProgramRun {
  int exitCode = -1;
  std::string output;
};
ProgramRun runServerProgram(const std::string& arguments);

}  // namespace updraft::server::test
