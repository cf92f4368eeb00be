/*
 * Runs the built server program as a separate process, so that a test can see its real output, its
 * exit status and what signals do to it. The constructor returns only after the child has printed
 * its first line, from which the port is read, so a test can use port() at once.
 */
#include "ServerProcess.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace updraft::server::test {

ServerProcess::ServerProcess(const std::string& database, std::vector<std::string> options) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const std::string program = std::string(UPDRAFT_BIN_DIR) + "/updraft-server";
    std::vector<std::string> arguments = {program, "--listen", "127.0.0.1:0", "--db", database, "--quiet"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only if execv fails. The child's end of the pipe then closes, and the parent's fgets
    // finds no line and throws.
    _exit(127);
  }
  // While the parent held this write end, reading would never reach end of file after the child
  // ends.
  close(out[1]);
  output_ = fdopen(out[0], "r");
  char line[128] = {};
  if (!std::fgets(line, sizeof line, output_)) throw std::runtime_error("server printed nothing");
  firstLine_ = line;
  // A line ending in ":40123" gives 40123; stoi stops at the newline.
  port_ = std::stoi(firstLine_.substr(firstLine_.rfind(':') + 1));
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) signal(SIGKILL);
  if (output_) std::fclose(output_);
}

std::string ServerProcess::nextLine() {
  char line[256] = {};
  if (!std::fgets(line, sizeof line, output_)) return {};
  return line;
}

void ServerProcess::send(int number) { kill(pid_, number); }

int ServerProcess::wait() {
  int status = 0;
  waitpid(pid_, &status, 0);
  // Tells the destructor there is nothing left to kill; a process id of -1 given to kill() would
  // address every process the user may signal.
  pid_ = -1;
  return status;
}

ProgramRun runServerProgram(const std::string& arguments) {
  ProgramRun run;
  FILE* pipe = popen((std::string(UPDRAFT_BIN_DIR) + "/updraft-server " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  // A program ended by a signal has no exit code and is reported as -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace updraft::server::test
