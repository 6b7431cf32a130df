#pragma once
// The little of HTTP/1.1 the accounts server speaks: a request head read whole before anything is
// done with it, bodies framed by Content-Length only, and answers written in one piece.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace party::accounts {

struct HttpRequest {
  std::string method;
  std::string path;  // without the query
  std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;
  bool keepAlive = true;

  // The first header of that name (any case), or empty.
  std::string header(std::string_view name) const;
  bool hasHeader(std::string_view name) const;
  std::string param(std::string_view name) const;  // the first query value, or empty
  bool hasParam(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool close = false;  // the connection ends after this answer

  void setHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

// Parses the head (request line and headers, up to and without the blank line); nothing when it
// is not a request we can read.
std::optional<HttpRequest> parseRequestHead(std::string_view head);
// The body's length as the headers state it: 0 without one, nothing when it is not a number.
std::optional<std::size_t> contentLength(const HttpRequest& request);
// Percent-decoding; plus as a space when it is a query.
std::string decodeUrl(std::string_view text, bool query);
// The answer's bytes; a HEAD request gets the head alone.
std::string serialize(const HttpResponse& response, bool headOnly);

}  // namespace party::accounts
