/*
 * Sends one moderation command as a blocking HTTP POST and hands back the reply's status and body.
 * The command's words travel as a JSON array in the order given, and the token goes in a header of
 * its own.
 */
#include "server/AdminClient.h"

// Boost 1.74's Asio uses std::exchange without including it.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace updraft::server {

AdminAnswer sendModeration(const std::string& host, int port, const std::string& token,
                           const std::vector<std::string>& command) {
  namespace asio = boost::asio;
  namespace http = boost::beast::http;
  try {
    asio::io_context io;
    boost::beast::tcp_stream stream(io);
    stream.expires_after(std::chrono::seconds(30));
    stream.connect(asio::ip::tcp::resolver(io).resolve(host, std::to_string(port)));
    http::request<http::string_body> request{http::verb::post, "/admin", 11};
    request.set(http::field::host, host);
    request.set("token", token);
    request.body() = nlohmann::json(command).dump();
    // Sets the content length from the body, so it must follow the body's assignment.
    request.prepare_payload();
    http::write(stream, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    // An HTTP error status is returned like a success; the caller has to look at it.
    return {static_cast<int>(response.result_int()), response.body()};
  } catch (const boost::system::system_error& failure) {
    // Resolving, connecting and transfer failures end up here, with the address added to the
    // reason.
    throw std::runtime_error("cannot reach the admin address " + host + ":" + std::to_string(port) + ": " +
                             failure.what());
  }
}

}  // namespace updraft::server
