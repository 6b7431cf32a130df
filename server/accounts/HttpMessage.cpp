/*
 * Turns the text of a request head into an HttpRequest and an HttpResponse back into bytes, with
 * no socket and no state shared between calls. The connection loop parses the head first, then
 * asks contentLength how much body to collect, and serializes whatever answer comes of it. An
 * empty optional from either of the first two steps means the request cannot be trusted to be
 * framed right, and the loop answers it with 400.
 */
#include "server/accounts/HttpMessage.h"

#include <algorithm>
#include <charconv>
#include <cctype>

#include <fmt/format.h>

namespace party::accounts {

namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for a negative char, which a byte above 127
           // can be.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool isToken(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The next line without its end (CRLF or a bare LF); s moves past it.
std::string_view nextLine(std::string_view& s) {
  const std::size_t end = s.find('\n');
  std::string_view line = s.substr(0, end);
  s.remove_prefix(end == std::string_view::npos ? s.size() : end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view q) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!q.empty()) {
    const std::size_t amp = q.find('&');
    // Splitting comes before decoding, so an escaped separator stays in its value: x=a%26b&&y
    // gives x as "a&b" and y as "", and the empty piece between the ampersands is skipped.
    const std::string_view pair = q.substr(0, amp);
    q.remove_prefix(amp == std::string_view::npos ? q.size() : amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    out.emplace_back(decodeUrl(pair.substr(0, eq), true),
                     eq == std::string_view::npos ? std::string() : decodeUrl(pair.substr(eq + 1), true));
  }
  return out;
}

bool hasToken(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    // Whole items are compared, so "close" is found in "Upgrade, Close" but not in "closed".
    if (sameName(trim(list.substr(0, comma)), token)) return true;
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
  }
  return false;
}

const char* reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

}  // namespace

// The first match wins, and an absent header reads the same as an empty one; hasHeader tells them
// apart.
std::string HttpRequest::header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (sameName(k, name)) return v;
  return {};
}

bool HttpRequest::hasHeader(std::string_view name) const {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
}

// Unlike header names, parameter names are matched with their case, after decoding.
std::string HttpRequest::param(std::string_view name) const {
  for (const auto& [k, v] : query)
    if (k == name) return v;
  return {};
}

bool HttpRequest::hasParam(std::string_view name) const {
  return std::any_of(query.begin(), query.end(), [&](const auto& q) { return q.first == name; });
}

std::optional<HttpRequest> parseRequestHead(std::string_view head) {
  HttpRequest r;
  const std::string_view line = nextLine(head);
  // The target is what lies between the first and the last space. "GET /a b HTTP/1.1" thus yields
  // the target "/a b", which the space check below refuses.
  const std::size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1) return std::nullopt;
  r.method = line.substr(0, sp1);
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (!isToken(r.method) || !target.starts_with('/') || target.find(' ') != std::string_view::npos ||
      (version != "HTTP/1.1" && version != "HTTP/1.0"))
    return std::nullopt;
  const std::size_t question = target.find('?');
  // The path is cut at the question mark before it is decoded, so %3F stays part of the path
  // instead of starting a query.
  r.path = decodeUrl(target.substr(0, question), false);
  if (question != std::string_view::npos) r.query = parseQuery(target.substr(question + 1));

  while (!head.empty()) {
    const std::string_view field = nextLine(head);
    if (field.empty()) break;
    const std::size_t colon = field.find(':');
    // A folded line or a name with spaces could be read two ways by two servers: refuse it.
    if (colon == std::string_view::npos || !isToken(field.substr(0, colon))) return std::nullopt;
    r.headers.emplace_back(field.substr(0, colon), trim(field.substr(colon + 1)));
  }
  std::string length;
  for (const auto& [k, v] : r.headers)
    if (sameName(k, "Content-Length")) {
      // Repeated lengths must match as text, so 5 and 05 are refused; with differing values the
      // end of the body would be ambiguous.
      if (!length.empty() && length != v) return std::nullopt;
      length = v;
    }
  const std::string connection = r.header("Connection");
  // HTTP/1.1 connections persist unless told to close, while HTTP/1.0 ones close unless asked to
  // stay.
  r.keepAlive = version == "HTTP/1.1" ? !hasToken(connection, "close") : hasToken(connection, "keep-alive");
  return r;
}

std::optional<std::size_t> contentLength(const HttpRequest& request) {
  const std::string text = request.header("Content-Length");
  // No header means no body, but a header with an empty value is an error.
  if (text.empty()) return request.hasHeader("Content-Length") ? std::nullopt : std::optional<std::size_t>(0);
  std::size_t bytes = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  // The number must fill the whole value: "12a" stops early, "-1" does not parse as unsigned, and
  // an overflowing number sets ec.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return bytes;
}

std::string decodeUrl(std::string_view text, bool query) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    unsigned value = 0;
    // Both hex digits must be there and parse, or the percent sign is kept as it stands: "%41"
    // becomes "A", while "%4" and "%zz" pass through unchanged.
    if (c == '%' && i + 2 < text.size() &&
        std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr == text.data() + i + 3) {
      out.push_back(static_cast<char>(value));
      i += 2;
    } else {
      // A plus means a space only in a query, so "a+b" keeps its plus in a path.
      out.push_back(query && c == '+' ? ' ' : c);
    }
  }
  return out;
}

std::string serialize(const HttpResponse& response, bool headOnly) {
  // The length is that of the body even when headOnly leaves the body out, since a HEAD answer
  // describes what GET would have sent.
  std::string out = fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: {}\r\n",
                                response.status, reasonOf(response.status), response.contentType,
                                response.body.size(), response.close ? "close" : "keep-alive");
  for (const auto& [k, v] : response.headers) out += fmt::format("{}: {}\r\n", k, v);
  out += "\r\n";
  if (!headOnly) out += response.body;
  return out;
}

}  // namespace party::accounts
