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
  binary_.push_back(1);
  return *this;
}

Result::Result(pg_result* result) : result_(result, PQclear) {}

int Result::rows() const { return PQntuples(result_.get()); }

bool Result::isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column); }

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
    const std::string message = withoutNewline(PQerrorMessage(conn_));
    PQfinish(conn_);
    throw Error("cannot connect to PostgreSQL: " + message, "08001");
  }
  execute("SET client_min_messages = warning");
}

Connection::~Connection() { PQfinish(conn_); }

void Connection::execute(const char* sql) {
  pg_result* result = PQexec(conn_, sql);
  const auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, "statement");
  PQclear(result);
}

Result Connection::run(const std::string& sql, const Params& params) {
  auto found = prepared_.find(sql);
  if (found == prepared_.end()) {
    const std::string name = "s" + std::to_string(prepared_.size());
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
  pg_result* result = PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()), values.data(),
                                     lengths.data(), params.binary_.data(), 0);
  const auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, "query");
  return Result(result);
}

bool Connection::healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

std::string Connection::database() const { return PQdb(conn_); }

void Connection::fail(pg_result* result, std::string_view what) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // No state means the server never answered: the connection is lost.
  std::string sqlState = state ? state : "08006";
  std::string detail = withoutNewline(result ? PQresultErrorMessage(result) : nullptr);
  if (detail.empty()) detail = withoutNewline(PQerrorMessage(conn_));
  PQclear(result);
  throw Error("PostgreSQL " + std::string(what) + " failed: " + detail, std::move(sqlState));
}

}  // namespace updraft::server::pg
