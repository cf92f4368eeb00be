/*
 * Runs SQL over one libpq connection, either a statement at a time or several in one pipeline.
 * While nothing is deferred, run() and execute() talk to the server directly; once defer() has
 * queued something, both go through pipeline(), which sends the queue ahead of the new statement.
 * run() and pipeline() share prepared_ and the named_ counter, so a text prepared by one is reused
 * by the other. Failures become an Error through failure(), and a pipeline whose answers can no
 * longer be matched sets broken_, which healthy() reports.
 */
#include "server/Postgres.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace updraft::server::pg {

namespace {

std::string withoutNewline(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

Params& Params::add(std::int64_t value) {
  values_.push_back(std::to_string(value));
  binary_.push_back(0);
  return *this;
}

Params& Params::add(double value) {
  char text[32];
  // Shortest text that reads back as the same double.
  const auto written = std::to_chars(text, text + sizeof text, value);
  values_.emplace_back(text, written.ptr);
  binary_.push_back(0);
  return *this;
}

Params& Params::add(std::string_view text) {
  values_.emplace_back(text);
  binary_.push_back(0);
  return *this;
}

Params& Params::addBytes(std::string_view bytes) {
  values_.emplace_back(bytes);
  // Format 1 is binary: libpq then goes by the length given, while a text value is read up to its
  // terminating zero.
  binary_.push_back(1);
  return *this;
}

Result::Result(pg_result* result) : result_(result, PQclear) {}

int Result::rows() const { return PQntuples(result_.get()); }

bool Result::isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column); }

// A null column reads as empty text and so gives 0, as does text without a leading number;
// isNull() tells a null from a real 0.
std::int64_t Result::integer(int row, int column) const {
  const char* text = PQgetvalue(result_.get(), row, column);
  std::int64_t value = 0;
  std::from_chars(text, text + PQgetlength(result_.get(), row, column), value);
  return value;
}

double Result::real(int row, int column) const { return std::strtod(PQgetvalue(result_.get(), row, column), nullptr); }

std::string Result::text(int row, int column) const {
  return std::string(PQgetvalue(result_.get(), row, column),
                     static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

Connection::Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
  if (PQstatus(conn_) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish(), which is called
    // here because no destructor runs for a constructor that throws.
    const std::string message = withoutNewline(PQerrorMessage(conn_));
    PQfinish(conn_);
    throw Error("cannot connect to PostgreSQL: " + message, "08001");
  }
  // The statements are few and simple, each prepared once: planned once too, not per run.
  execute("SET client_min_messages = warning; SET plan_cache_mode = force_generic_plan");
}

Connection::~Connection() { PQfinish(conn_); }

void Connection::execute(const char* sql) {
  if (!deferred_.empty()) {
    pipeline({{sql, {}, nullptr}});
    return;
  }
  pg_result* result = PQexec(conn_, sql);
  const auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, "statement");
  PQclear(result);
}

Result Connection::run(const std::string& sql, const Params& params) {
  // The batch holds at least this statement and throws on failure, so there is a result to
  // dereference.
  if (!deferred_.empty()) return *pipeline({{sql, params, nullptr}});
  auto found = prepared_.find(sql);
  if (found == prepared_.end()) {
    // The counter moves on even when the prepare fails, so names run s0, s1, s2 without reuse.
    const std::string name = "s" + std::to_string(named_++);
    pg_result* prepared = PQprepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(params.values_.size()), nullptr);
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK) fail(prepared, "prepare");
    PQclear(prepared);
    found = prepared_.emplace(sql, name).first;
  }
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const auto& value : params.values_) {
    values.push_back(value.data());
    lengths.push_back(static_cast<int>(value.size()));
  }
  // The last 0 asks for results as text, the form integer() and real() parse.
  pg_result* result = PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()), values.data(),
                                     lengths.data(), params.binary_.data(), 0);
  const auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, "query");
  return Result(result);
}

void Connection::defer(const std::string& sql, const Params& params, Then then) {
  deferred_.push_back({sql, params, std::move(then)});
}

void Connection::flush() {
  if (!deferred_.empty()) pipeline({});
}

void Connection::rollback() {
  // Emptying the queue first also keeps execute() on its direct path; otherwise ROLLBACK would go
  // out behind the deferred statements.
  deferred_.clear();
  if (PQtransactionStatus(conn_) != PQTRANS_IDLE) execute("ROLLBACK");
}

std::optional<Result> Connection::pipeline(std::vector<Deferred> statements) {
  // Deferred statements go in front, in the order they were queued: with A and B deferred, run(C)
  // sends A, B, C and returns the rows of C.
  statements.insert(statements.begin(), std::make_move_iterator(deferred_.begin()),
                    std::make_move_iterator(deferred_.end()));
  deferred_.clear();
  if (PQenterPipelineMode(conn_) != 1) fail(nullptr, "pipeline");
  // Each statement is prepared in the same pipeline the first time this connection sends it.
  std::vector<std::optional<std::string>> preparing;
  bool sent = true;
  for (const auto& statement : statements) {
    const auto found = prepared_.find(statement.sql);
    const std::string name = found != prepared_.end() ? found->second : "s" + std::to_string(named_++);
    // Runs parallel to statements: a name here means two answers to read, one for the prepare and
    // one for the query.
    preparing.push_back(found == prepared_.end() ? std::optional(name) : std::nullopt);
    const auto& params = statement.params;
    if (found == prepared_.end()) {
      sent = sent && PQsendPrepare(conn_, name.c_str(), statement.sql.c_str(), static_cast<int>(params.values_.size()),
                                   nullptr) == 1;
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& value : params.values_) {
      values.push_back(value.data());
      lengths.push_back(static_cast<int>(value.size()));
    }
    sent = sent && PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(),
                                       lengths.data(), params.binary_.data(), 0) == 1;
  }
  // The sync closes the batch: after a failure the server skips the remaining statements up to
  // this point.
  sent = sent && PQpipelineSync(conn_) == 1;
  if (!sent) {
    broken_ = true;
    fail(nullptr, "pipeline");
  }

  std::optional<Error> firstFailure;
  std::vector<Result> results;
  // One command's answer; a missing one means the connection was lost.
  const auto answer = [&]() -> pg_result* {
    pg_result* result = PQgetResult(conn_);
    if (!result) {
      broken_ = true;
      throw failure(nullptr, "pipeline");
    }
    // Each command's answer ends with a null.
    while (pg_result* extra = PQgetResult(conn_)) PQclear(extra);
    return result;
  };
  // On true the caller still owns the result; on false it has been freed here. The first real
  // error is kept rather than thrown, so that the loop can go on reading the remaining answers.
  const auto judge = [&](pg_result* result, std::string_view what) {
    const auto status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    if (status == PGRES_PIPELINE_ABORTED) {
      PQclear(result);
    } else if (firstFailure) {
      PQclear(result);
    } else {
      firstFailure = failure(result, what);
    }
    return false;
  };
  // Answers come in sending order. With two statements of which only the second is new, the loop
  // reads query, prepare, query, and the sync follows.
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (preparing[i]) {
      pg_result* prepared = answer();
      if (judge(prepared, "prepare")) {
        // Recorded only once the server has confirmed it. If the same new text was queued twice,
        // emplace() keeps the first name.
        prepared_.emplace(statements[i].sql, *preparing[i]);
        PQclear(prepared);
      }
    }
    pg_result* result = answer();
    if (judge(result, "query")) results.emplace_back(result);
  }
  pg_result* sync = PQgetResult(conn_);
  const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
  PQclear(sync);
  if (!synced || PQexitPipelineMode(conn_) != 1) {
    broken_ = true;
    if (!firstFailure) firstFailure = failure(nullptr, "pipeline");
  }
  // Must come before the callbacks: a failed statement adds nothing to results, so results[i]
  // belongs to statements[i] only when none failed.
  if (firstFailure) throw *firstFailure;
  // Pipeline mode is over and deferred_ was emptied earlier, so a statement that a callback defers
  // waits for the next batch.
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (statements[i].then) statements[i].then(results[i]);
  }
  if (results.empty()) return std::nullopt;
  return std::move(results.back());
}

bool Connection::healthy() const { return !broken_ && PQstatus(conn_) == CONNECTION_OK; }

std::string Connection::database() const { return PQdb(conn_); }

void Connection::fail(pg_result* result, std::string_view what) { throw failure(result, what); }

// Takes over the result and frees it, after copying the state and message out of it. Without a
// result, as when sending fails, the message comes from the connection.
Error Connection::failure(pg_result* result, std::string_view what) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // No state means the server never answered: the connection is lost.
  std::string sqlState = state ? state : "08006";
  std::string detail = withoutNewline(result ? PQresultErrorMessage(result) : nullptr);
  if (detail.empty()) detail = withoutNewline(PQerrorMessage(conn_));
  PQclear(result);
  return Error("PostgreSQL " + std::string(what) + " failed: " + detail, std::move(sqlState));
}

}  // namespace updraft::server::pg
