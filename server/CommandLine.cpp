/*
 * Turns the program's arguments into settings to serve with, a one-off command, a help text or an
 * error to print. The first argument picks the parser: admin, backup and restore have their own,
 * and everything else is read as server options. Values are checked as they are read, while rules
 * that span several options wait until all of them are known, so their order does not matter.
 * Nothing is opened or started here apart from reading secret files and looking for the verifier
 * program.
 */
#include "server/CommandLine.h"

#include "server/Moderation.h"
#include "server/Redis.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace updraft::server {

namespace {

// The defaults quoted here are plain text that nothing ties to the values in force. The port is
// set in parseCommandLine, while most others come from ServerSettings, so a changed default has to
// be changed here too.
constexpr std::string_view kHelp = R"(usage: updraft-server [options]

  --listen HOST:PORT          address to serve (default 127.0.0.1:8080; port 0 picks a free one)
  --db FILE                   SQLite database, created and migrated on start (default updraft.db)
  --db postgresql://...       or a PostgreSQL database (libpq URL), shared by many servers
  --boards memory             the leaderboards in this process (the default)
  --boards redis://HOST:PORT  or in Redis, shared by every server on the same PostgreSQL
                             (unix:///PATH for its socket file on this machine)
  --rebuild-boards            fill the Redis boards again from the database, then stop
                              (they are also filled at start when found empty)
  --token-days DAYS           lifetime of a login token (default 30)
  --day-zone ZONE             where the sign-in day turns: local, UTC or +HH:MM / -HH:MM
                              (default local)
  --max-score SCORE           highest score one run may commit (default 10000000)
  --max-gold GOLD             most stars one commit may credit (default 50000)
  --max-body-bytes BYTES      largest request body accepted (default 65536)
  --commit-burst N            commits one account may make at once (default 30)
  --commit-seconds S          then one commit every S seconds (default 2)
  --login-burst N             logins one account may make at once (default 10)
  --login-seconds S           then one login every S seconds (default 6)
  --accounts-per-hour N       new accounts (or guesses at old device ids) one source address
                              may make per hour (default 30)
  --tokens-per-account N      login tokens of an account that stay valid, newest first (default 5)
  --connections-per-address N open connections one source address may hold (default 512)
  --verifier PROGRAM|none     the game program whose --verify-worker flies committed runs again
                              (default: updraft beside this program, when it is there; none:
                              every commit counts as unverified)
  --verifier-workers N        runs flown at once, one worker process each (default: one per core)
  --ticket-minutes M          how long a run ticket stays good (default 120)
  --rank-unverified           put unverified scores on the score board too (by default they
                              are kept but ranked nowhere)
  --io-threads N              threads serving connections (default: one per core)
  --admin-listen HOST:PORT    serve /health/live, /health/ready and /metrics (Prometheus)
                              there (default: nowhere; keep it off the public address)
  --admin-token-file FILE     take moderation commands on the admin address from whoever
                              sends the secret this file holds
  --request-log               one JSON line per request (route, code, latency, account)
  --log-level LEVEL           debug, info, warn or error (default info)
  --web DIR                   serve the web edition built into DIR (build-web/site) at /
  --quiet                     no log lines at all
  --help                      this text
  --version                   the server's version

Moderation (see "updraft-server admin --help"):
  updraft-server admin --db DATABASE [--boards redis://HOST:PORT] COMMAND ...
  updraft-server admin --server HOST:PORT --token-file FILE COMMAND ...

Backups of a SQLite database (PostgreSQL has pg_dump and its own archiving):
  updraft-server backup --db FILE --to BACKUP      while the server serves it
  updraft-server restore --db FILE --from BACKUP   while no server serves it

Prints "listening on HOST:PORT" first (and "admin on HOST:PORT" with --admin-listen), then JSON
log lines on standard error. On SIGINT or SIGTERM stops accepting, finishes the requests under
way (readiness answers 503 meanwhile) and exits.
)";

// Ends with an empty line because parseAdmin appends the list of moderation commands to it.
constexpr std::string_view kAdminHelp = R"(usage: updraft-server admin WHERE COMMAND [ARGUMENTS]

  --db DATABASE [--boards redis://HOST:PORT]
                        on the database itself: any time with PostgreSQL, and with a SQLite
                        file only while no server uses it
  --server HOST:PORT --token-file FILE
                        by a running server, on its --admin-listen address with the secret
                        of its --admin-token-file

)";

// The file's text without the line end: a secret kept out of the command line (and so of ps).
std::optional<std::string> readSecret(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return std::nullopt;
  std::string text;
  // Read in pieces until fread returns 0, so the secret's length is not limited by this buffer.
  char chunk[256];
  while (const auto read = std::fread(chunk, 1, sizeof chunk, file)) text.append(chunk, read);
  std::fclose(file);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  // A file with nothing but line ends and spaces counts as no secret, just like one that cannot be
  // opened, so an empty token never gets into the settings.
  if (text.empty()) return std::nullopt;
  return text;
}

// The whole text has to be the number: "12x" fails because parsing stops before the x, and an
// empty text or a value too large for the type fails as well. from_chars takes no leading space or
// plus sign. For a double it does accept "inf" and "nan", so callers check for those themselves.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<DayBoundary> parseZone(std::string_view text) {
  if (text == "local") return DayBoundary{true, 0};
  if (text == "UTC") return DayBoundary{false, 0};
  // The characters are picked by position, so the form must be exactly six long: "+5:30" is
  // refused, "+05:30" is taken.
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
  const auto hours = parseNumber<int>(text.substr(1, 2));
  const auto minutes = parseNumber<int>(text.substr(4, 2));
  if (!hours || !minutes || *hours > 14 || *minutes > 59) return std::nullopt;
  const int offset = *hours * 60 + *minutes;
  // The sign applies to hours and minutes together: "-03:30" gives 3 * 60 + 30 = 210, and so an
  // offset of -210 minutes.
  return DayBoundary{false, text[0] == '-' ? -offset : offset};
}

bool parseListen(std::string_view text, std::string& host, int& port) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const auto number = parseNumber<int>(text.substr(colon + 1));
  if (!number || *number < 0 || *number > 65535) return false;
  host = std::string(text.substr(0, colon));
  port = *number;
  return true;
}

// The named program in this program's folder, when it is there.
std::string besideThisProgram(const char* name) {
  std::error_code ec;
  // On Linux this link names the running executable, so the lookup depends neither on the working
  // directory nor on how the program was called. The error_code form reports a failure without
  // throwing, and the caller then gets an empty string.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const auto program = self.parent_path() / name;
  // A file that is missing and one that may not be executed look the same to the caller: an empty
  // string.
  return ::access(program.c_str(), X_OK) == 0 ? program.string() : std::string();
}

}  // namespace

// Reads options only up to the first argument that does not start with "--". That one and
// everything after it are the moderation command, kept word for word, so a later word starting
// with "--" is passed on and not taken for an option here.
CommandLine parseAdmin(const std::vector<std::string>& arguments) {
  AdminCommand admin;
  std::string tokenFile;
  bool database = false;
  // Starts at 1 because arguments[0] is the word "admin" itself.
  std::size_t i = 1;
  for (; i < arguments.size() && arguments[i].starts_with("--"); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help") return HelpRequested{std::string(kAdminHelp) + Moderation::kUsage};
    if (i + 1 >= arguments.size()) return CommandLineError{option + " needs a value (see admin --help)"};
    const std::string& value = arguments[++i];
    if (option == "--db") {
      admin.settings.databasePath = value;
      database = true;
    } else if (option == "--boards") {
      // Checked here so that a mistyped address is answered as a usage error, before any backend
      // is opened.
      if (value != kMemoryBoards && !redis::parseUrl(value))
        return CommandLineError{"bad value for --boards: " + value};
      admin.settings.boards = value;
    } else if (option == "--server") {
      if (!parseListen(value, admin.serverHost, admin.serverPort))
        return CommandLineError{"bad value for --server: " + value};
    } else if (option == "--token-file") {
      tokenFile = value;
    } else {
      return CommandLineError{"unknown option " + option + " (see admin --help)"};
    }
  }
  admin.words.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  if (admin.words.empty()) return CommandLineError{"admin needs a command (see admin --help)"};
  // Both sides are equal when the two places were both given or both left out, and either case is
  // refused. The server host serves as the mark that --server was read, since parseListen accepts
  // no empty host.
  if (database == !admin.serverHost.empty())
    return CommandLineError{"admin needs either --db or --server (see admin --help)"};
  if (!admin.serverHost.empty()) {
    // Without --token-file the path is empty and cannot be opened, so one message covers a missing
    // option, an unreadable file and a blank one.
    const auto token = readSecret(tokenFile);
    if (!token) return CommandLineError{"admin --server needs --token-file with the server's admin secret"};
    admin.token = *token;
  }
  // Backends throws for the same combination; refusing it here gives a message that names the
  // options.
  if (admin.settings.boards != kMemoryBoards && !isPostgresUrl(admin.settings.databasePath)) {
    return CommandLineError{"--boards redis://... needs --db postgresql://..."};
  }
  return admin;
}

// Expects arguments[0] to be "backup" or "restore", which parseCommandLine has checked. The rest
// is read in pairs of option and value, and the last of a repeated option wins.
CommandLine parseBackup(const std::vector<std::string>& arguments) {
  BackupCommand command;
  command.restore = arguments[0] == "restore";
  // Each command knows only its own file option, so "restore --to" is refused as unknown and
  // cannot be mistaken for the other direction.
  const std::string fileOption = command.restore ? "--from" : "--to";
  for (std::size_t i = 1; i < arguments.size(); i += 2) {
    if (i + 1 >= arguments.size()) return CommandLineError{arguments[i] + " needs a value (see --help)"};
    if (arguments[i] == "--db") {
      command.database = arguments[i + 1];
    } else if (arguments[i] == fileOption) {
      command.backup = arguments[i + 1];
    } else {
      return CommandLineError{"unknown option " + arguments[i] + " for " + arguments[0] + " (see --help)"};
    }
  }
  if (command.database.empty() || command.backup.empty()) {
    return CommandLineError{arguments[0] + " needs --db FILE and " + fileOption + " FILE"};
  }
  if (isPostgresUrl(command.database)) {
    return CommandLineError{"PostgreSQL is backed up with its own tools (pg_dump, or base backups and WAL archiving)"};
  }
  return command;
}

// Subcommands are recognised only as the first argument. Server options are read from left to
// right, a later one replaces an earlier one, and the first error ends the parsing.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && arguments[0] == "admin") return parseAdmin(arguments);
  if (!arguments.empty() && (arguments[0] == "backup" || arguments[0] == "restore")) return parseBackup(arguments);
  ServerSettings settings;
  bool rebuild = false;
  bool verifierNamed = false;
  settings.port = 8080;
  settings.requestLog = false;
  settings.log = [](std::string_view line) {
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help" || option == "-h") return HelpRequested{std::string(kHelp)};
    // Options without a value are handled first and leave by continue, so the code further down
    // may assume that an argument follows.
    if (option == "--quiet") {
      settings.log = nullptr;
      continue;
    }
    if (option == "--request-log") {
      settings.requestLog = true;
      continue;
    }
    if (option == "--rebuild-boards") {
      rebuild = true;
      continue;
    }
    if (option == "--rank-unverified") {
      settings.runs.rankUnverified = true;
      continue;
    }
    auto& limits = settings.limits;
    // Paces: positive numbers.
    const std::pair<std::string_view, double*> paces[] = {{"--commit-burst", &limits.commitBurst},
                                                          {"--commit-seconds", &limits.secondsPerCommit},
                                                          {"--login-burst", &limits.loginBurst},
                                                          {"--login-seconds", &limits.secondsPerLogin},
                                                          {"--accounts-per-hour", &limits.newAccountsPerHour}};
    // Each entry pairs an option's name with the address of its field, so one branch below checks
    // and stores all the paces. A new pace needs only a line in the table.
    const auto pace =
        std::find_if(std::begin(paces), std::end(paces), [&](const auto& entry) { return entry.first == option; });
    // Has to agree with the chain of branches below. A name with a branch but no entry is refused
    // as unknown, and a name with an entry but no branch is swallowed together with its value
    // without any effect.
    static constexpr std::string_view kValued[] = {"--listen",
                                                   "--db",
                                                   "--boards",
                                                   "--token-days",
                                                   "--day-zone",
                                                   "--max-score",
                                                   "--max-gold",
                                                   "--max-body-bytes",
                                                   "--tokens-per-account",
                                                   "--verifier",
                                                   "--verifier-workers",
                                                   "--ticket-minutes",
                                                   "--connections-per-address",
                                                   "--io-threads",
                                                   "--admin-listen",
                                                   "--log-level",
                                                   "--admin-token-file",
                                                   "--web"};
    // Comes before the check for a value, so a misspelt option at the end of the line is reported
    // as unknown and not as lacking a value.
    if (pace == std::end(paces) && std::find(std::begin(kValued), std::end(kValued), option) == std::end(kValued)) {
      return CommandLineError{"unknown option " + option + " (see --help)"};
    }
    if (i + 1 >= arguments.size()) return CommandLineError{option + " needs a value (see --help)"};
    // Moves past the value so the loop does not read it as an option. It is taken as it stands,
    // even when it starts with "--": in "--db --quiet" the database path becomes "--quiet".
    const std::string& value = arguments[++i];
    const auto bad = [&] { return CommandLineError{"bad value for " + option + ": " + value}; };
    if (pace != std::end(paces)) {
      const auto number = parseNumber<double>(value);
      // The finite check is needed beside the comparison: "nan" parses as a number and is not <=
      // 0, so it would otherwise pass.
      if (!number || !std::isfinite(*number) || *number <= 0) return bad();
      *pace->second = *number;
    } else if (option == "--tokens-per-account") {
      const auto tokens = parseNumber<int>(value);
      if (!tokens || *tokens < 1) return bad();
      limits.tokensPerAccount = *tokens;
    } else if (option == "--verifier") {
      if (value.empty()) return bad();
      // An empty command stands for no verifier. Any other value becomes the program to run, with
      // the worker switch as its one argument.
      settings.runs.verifierCommand =
          value == "none" ? std::vector<std::string>{} : std::vector<std::string>{value, "--verify-worker"};
      // Remembered apart from the command, since "none" leaves that empty, just as if the option
      // had not been given. Without this flag the search after the loop could bring back a
      // verifier that was turned off.
      verifierNamed = true;
    } else if (option == "--verifier-workers") {
      const auto workers = parseNumber<int>(value);
      if (!workers || *workers < 1 || *workers > 1024) return bad();
      settings.runs.verifierWorkers = *workers;
    } else if (option == "--ticket-minutes") {
      const auto minutes = parseNumber<int>(value);
      if (!minutes || *minutes < 1 || *minutes > 24 * 60) return bad();
      settings.runs.ticketLifetimeSeconds = std::int64_t{*minutes} * 60;
    } else if (option == "--connections-per-address") {
      const auto connections = parseNumber<int>(value);
      if (!connections || *connections < 1) return bad();
      settings.connections.maxConnectionsPerAddress = *connections;
    } else if (option == "--io-threads") {
      const auto threads = parseNumber<int>(value);
      if (!threads || *threads < 1 || *threads > 1024) return bad();
      settings.connections.ioThreads = *threads;
    } else if (option == "--admin-token-file") {
      // The settings keep the secret itself and not the file's path, and an unusable file stops
      // the start with a message of its own.
      const auto token = readSecret(value);
      if (!token) return CommandLineError{"--admin-token-file: cannot read a secret from " + value};
      settings.adminToken = *token;
    } else if (option == "--admin-listen") {
      if (!parseListen(value, settings.adminHost, settings.adminPort)) return bad();
    } else if (option == "--log-level") {
      static constexpr std::pair<std::string_view, LogLevel> kLevels[] = {
          {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warn", LogLevel::Warn}, {"error", LogLevel::Error}};
      const auto level =
          std::find_if(std::begin(kLevels), std::end(kLevels), [&](const auto& entry) { return entry.first == value; });
      if (level == std::end(kLevels)) return bad();
      settings.logLevel = level->second;
    } else if (option == "--listen") {
      if (!parseListen(value, settings.host, settings.port)) return bad();
    } else if (option == "--web") {
      if (value.empty()) return bad();
      settings.webDir = value;
    } else if (option == "--db") {
      if (value.empty()) return bad();
      settings.databasePath = value;
    } else if (option == "--boards") {
      if (value != kMemoryBoards && !redis::parseUrl(value)) return bad();
      settings.boards = value;
    } else if (option == "--token-days") {
      const auto days = parseNumber<int>(value);
      // The upper bound also keeps the multiplication below within an int: 24 * 3650 is 87600
      // hours.
      if (!days || *days < 1 || *days > 3650) return bad();
      settings.tokenLifetime = std::chrono::hours(24 * *days);
    } else if (option == "--day-zone") {
      const auto zone = parseZone(value);
      if (!zone) return bad();
      settings.dayBoundary = *zone;
    } else if (option == "--max-score") {
      const auto score = parseNumber<double>(value);
      if (!score || !std::isfinite(*score) || *score <= 0) return bad();
      settings.limits.maxScore = *score;
    } else if (option == "--max-gold") {
      const auto gold = parseNumber<std::int64_t>(value);
      // Zero is allowed here, unlike for the highest score: the range for a commit's stars is then
      // 0 to 0.
      if (!gold || *gold < 0) return bad();
      settings.limits.maxGoldPerCommit = *gold;
    } else if (option == "--max-body-bytes") {
      const auto bytes = parseNumber<std::size_t>(value);
      if (!bytes || *bytes < 16) return bad();
      settings.limits.maxBodyBytes = *bytes;
    }
  }
  // Can be judged only after the loop, as --db and --boards may come in either order.
  const bool redisBoards = settings.boards != kMemoryBoards;
  if (redisBoards && !isPostgresUrl(settings.databasePath)) {
    return CommandLineError{"--boards redis://... needs --db postgresql://..."};
  }
  // Returned with the full settings, since the rebuild needs both the database and the Redis
  // address, but before the verifier is looked for.
  if (rebuild) {
    if (!redisBoards) return CommandLineError{"--rebuild-boards needs --boards redis://HOST:PORT"};
    return RebuildBoards{settings};
  }
  // Without --verifier, a program named updraft in this program's own folder is used when it can
  // be executed. Otherwise the command stays as ServerSettings has it.
  if (!verifierNamed) {
    const std::string beside = besideThisProgram("updraft");
    if (!beside.empty()) settings.runs.verifierCommand = {beside, "--verify-worker"};
  }
  return settings;
}

}  // namespace updraft::server
