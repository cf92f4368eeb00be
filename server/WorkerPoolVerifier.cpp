/*
 * Hands each log to a worker process over a socket pair and reads back the replayed log. fly()
 * claims a worker or a free slot under the mutex, does the slow exchange without it, then gives
 * the slot back. Whenever the mutex is free, idle_.size() + busy_ is at most workers_. A Worker
 * with pid 0 stands for a slot whose process has yet to start or has been retired.
 */
#include "server/WorkerPoolVerifier.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace updraft::server {

namespace {

using Deadline = std::chrono::steady_clock::time_point;

// Waits for the socket to be ready for `events` until the deadline.
bool ready(int fd, short events, Deadline deadline) {
  // An interrupted poll goes round again with the time left worked out afresh; less than a
  // millisecond left counts as none.
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left.count()));
    if (n > 0) return (p.revents & events) != 0;
    if (n < 0 && errno != EINTR) return false;
  }
}

bool sendAll(int fd, const char* data, std::size_t n, Deadline deadline) {
  while (n > 0) {
    if (!ready(fd, POLLOUT, deadline)) return false;
    // No SIGPIPE when the worker has gone: the send just fails.
    const ssize_t put = ::send(fd, data, n, MSG_NOSIGNAL);
    if (put <= 0) return false;
    data += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool receiveAll(int fd, char* into, std::size_t n, Deadline deadline) {
  while (n > 0) {
    if (!ready(fd, POLLIN, deadline)) return false;
    const ssize_t got = ::recv(fd, into, n, 0);
    if (got <= 0) return false;
    into += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

constexpr std::uint32_t kMostAnswerBytes = 4u << 20;

}  // namespace

WorkerPoolVerifier::WorkerPoolVerifier(std::vector<std::string> command, int workers,
                                       std::chrono::milliseconds flightTimeout, std::chrono::milliseconds queueTimeout)
    : command_(std::move(command)),
      workers_(workers > 0 ? workers : 1),
      flightTimeout_(flightTimeout),
      queueTimeout_(queueTimeout) {}

// Reaches the idle workers only, so no fly() may still be running.
WorkerPoolVerifier::~WorkerPoolVerifier() {
  std::lock_guard lock(mutex_);
  for (auto& worker : idle_) retire(worker);
}

bool WorkerPoolVerifier::spawn(Worker& worker, std::string& problem) {
  int pair[2];
  // Both ends close on exec, but the dup2 copies below do not, so of this pair the worker holds
  // only its standard input and output.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    problem = std::string("no socket for a verifier worker: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const auto& a : command_) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, and it returns its error instead of setting errno, hence
  // strerror(failed) below.
  const int failed = command_.empty() ? ENOENT : ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pair[1]);
  if (failed) {
    ::close(pair[0]);
    problem = "cannot start the verifier " + (command_.empty() ? std::string("(none set)") : command_[0]) + ": " +
              std::strerror(failed);
    return false;
  }
  worker = {pid, pair[0]};
  return true;
}

// SIGKILL because a worker inherits the server's signal mask, where main blocks SIGTERM; waitpid
// then reaps it so that no zombie stays. Clearing the handle tells fly() not to put it back.
void WorkerPoolVerifier::retire(Worker& worker) {
  if (worker.socket >= 0) ::close(worker.socket);
  if (worker.pid > 0) {
    // Its input is closed: a worker between flights ends by itself; one stuck in a flight is stopped.
    ::kill(worker.pid, SIGKILL);
    ::waitpid(worker.pid, nullptr, 0);
  }
  worker = {};
}

void WorkerPoolVerifier::prepare() {
  std::lock_guard lock(mutex_);
  if (!idle_.empty() || busy_ >= workers_) return;
  Worker worker;
  std::string problem;
  // One that cannot start now is tried again by the flight that needs it, which says why.
  if (spawn(worker, problem)) idle_.push_back(worker);
}

RunVerifier::Flight WorkerPoolVerifier::fly(const std::string& logBytes) {
  Worker worker;
  {
    std::unique_lock lock(mutex_);
    const bool got = freed_.wait_for(lock, queueTimeout_, [&] { return !idle_.empty() || busy_ < workers_; });
    if (!got) {
      Flight f;
      f.busy = true;
      f.problem = "no verifier worker free in time";
      return f;
    }
    if (!idle_.empty()) {
      worker = idle_.back();
      idle_.pop_back();
    }
    // The slot is taken before the spawn, which runs unlocked here, so that flights side by side
    // cannot start more than workers_ processes.
    ++busy_;
  }
  Flight flight;
  std::string problem;
  if (worker.pid == 0 && !spawn(worker, problem)) {
    flight.problem = problem;
    flight.busy = true;
  } else {
    flight = exchange(worker, logBytes);
  }
  std::lock_guard lock(mutex_);
  --busy_;
  // A retired worker is not put back; the free slot lets a later flight start a new one.
  if (worker.pid > 0) idle_.push_back(worker);
  freed_.notify_one();
  return flight;
}

// The request is the log's length in 4 bytes, lowest first, then the log: 300 bytes give 2c 01 00
// 00. The answer is a status byte, a length of the same form and a body. busy is set only when no
// whole answer came.
RunVerifier::Flight WorkerPoolVerifier::exchange(Worker& worker, const std::string& logBytes) {
  Flight flight;
  const Deadline deadline = std::chrono::steady_clock::now() + flightTimeout_;
  std::string request(4, '\0');
  for (int i = 0; i < 4; ++i) request[i] = static_cast<char>((logBytes.size() >> (8 * i)) & 0xff);
  request += logBytes;
  char head[5];
  if (!sendAll(worker.socket, request.data(), request.size(), deadline) ||
      !receiveAll(worker.socket, head, sizeof head, deadline)) {
    retire(worker);
    flight.busy = true;
    flight.problem = "the verifier worker did not answer in time";
    return flight;
  }
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(head[1 + i])) << (8 * i);
  // The length is checked before the string is sized, so one over 4 MiB allocates nothing and ends
  // as cut short.
  std::string body(n <= kMostAnswerBytes ? n : 0, '\0');
  if (n > kMostAnswerBytes || !receiveAll(worker.socket, body.data(), n, deadline)) {
    retire(worker);
    flight.busy = true;
    flight.problem = "the verifier worker's answer was cut short";
    return flight;
  }
  // The whole answer has been read, so no stray bytes can reach the next flight, and a failure
  // from here on keeps the worker.
  if (head[0] != 0) {
    flight.problem = body;
    return flight;
  }
  std::string why;
  auto replayed = runlog::decode(body, &why);
  if (!replayed) {
    flight.problem = "the verifier worker's log is unreadable: " + why;
    return flight;
  }
  flight.flown = true;
  flight.replayed = std::move(*replayed);
  return flight;
}

}  // namespace updraft::server
