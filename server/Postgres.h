#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace updraft::server::pg {

class Error : public std::runtime_error {
 public:
  Error(const std::string& message, std::string sqlState)
      : std::runtime_error(message), sqlState_(std::move(sqlState)) {}
  const std::string& sqlState() const { return sqlState_; }
  // The transaction lost to a concurrent one (a serialization failure, a deadlock, or a first
  // login of the same device committed meanwhile) and may simply run again.
  bool retryable() const { return sqlState_ == "40001" || sqlState_ == "40P01" || sqlState_ == "23505"; }

 private:
  std::string sqlState_;
};

// Parameters of one statement, by position from $1: text, or bytes sent as they are.
class Params {
 public:
  Params& add(std::int64_t value);
  Params& add(double value);
  Params& add(std::string_view text);
  Params& addBytes(std::string_view bytes);

 private:
  friend class Connection;
  std::vector<std::string> values_;
  std::vector<int> binary_;
};

// The rows of one statement; columns by position from 0.
class Result {
 public:
  explicit Result(pg_result* result);
  int rows() const;
  bool isNull(int row, int column) const;
  std::int64_t integer(int row, int column) const;
  double real(int row, int column) const;
  std::string text(int row, int column) const;

 private:
  std::unique_ptr<pg_result, void (*)(pg_result*)> result_;
};

// One connection to a PostgreSQL server. Statements with parameters are prepared once per
// connection and then only executed, so no value is ever part of SQL text. Statements whose rows
// are not needed at once may be deferred: they go with the next statement that waits for its
// rows, all in one round trip (libpq's pipeline mode).
class Connection {
 public:
  // `url` is a libpq connection URI; it never appears in errors, since it may hold a password.
  explicit Connection(const std::string& url);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  using Then = std::function<void(const Result&)>;

  // A statement without parameters (transaction control, schema). With statements deferred it
  // goes after them, and must then be a single statement.
  void execute(const char* sql);
  Result run(const std::string& sql, const Params& params = {});
  // Sent with the next run() or execute() (or flush()); `then` sees its rows when they come, and
  // its failure is thrown there.
  void defer(const std::string& sql, const Params& params = {}, Then then = nullptr);
  bool hasDeferred() const { return !deferred_.empty(); }
  // Sends the deferred statements now and waits for them.
  void flush();
  // Ends the transaction under way, if one is: deferred statements are dropped unsent.
  void rollback();
  // False once the server is gone: the connection is then closed rather than reused.
  bool healthy() const;
  std::string database() const;

 private:
  struct Deferred {
    std::string sql;
    Params params;
    Then then;
  };
  // Sends `statements` in one pipeline and hands each its rows; returns the last one's.
  std::optional<Result> pipeline(std::vector<Deferred> statements);
  [[noreturn]] void fail(pg_result* result, std::string_view what);
  Error failure(pg_result* result, std::string_view what);

  pg_conn* conn_ = nullptr;
  std::map<std::string, std::string, std::less<>> prepared_;  // SQL text -> statement name
  std::size_t named_ = 0;
  std::vector<Deferred> deferred_;
  bool broken_ = false;  // the pipeline lost its place: the connection is not reused
};

}  // namespace updraft::server::pg
