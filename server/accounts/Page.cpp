/*
 * Builds the leaderboard's HTML as one string: a fixed head, the search form with its result, the
 * table or a line saying it is empty, and a fixed tail. Text that comes from players or from the
 * search goes through escapeHtml at the point where it is inserted, so callers pass it raw;
 * numbers are formatted as they are.
 */
#include "server/accounts/Page.h"

#include <fmt/format.h>

namespace party::accounts {

namespace {

// Ends with the main element still open; kTail closes it, so the two must change together.
constexpr std::string_view kHead = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Leaderboard</title>
<style>
  body { font-family: system-ui, sans-serif; margin: 0; background: #16161d; color: #eee; }
  main { max-width: 40rem; margin: 0 auto; padding: 1rem; }
  h1 { font-size: 1.6rem; margin: 0.5rem 0 1rem; }
  form { display: flex; gap: 0.5rem; margin-bottom: 1rem; }
  input { flex: 1; min-width: 0; font-size: 1rem; padding: 0.5rem; border-radius: 0.4rem; border: 0; }
  button { font-size: 1rem; padding: 0.5rem 1rem; border-radius: 0.4rem; border: 0; background: #f5c400; }
  table { width: 100%; border-collapse: collapse; }
  th, td { padding: 0.45rem 0.5rem; text-align: left; border-bottom: 1px solid #333; }
  td.name { overflow-wrap: anywhere; }
  td.pos, td.wins, th.wins { text-align: right; width: 4rem; }
  #found { background: #2a2a38; padding: 0.5rem; border-radius: 0.4rem; margin-bottom: 1rem; }
</style>
</head>
<body>
<main>
<h1>Leaderboard: wins</h1>
)html";

constexpr std::string_view kTail = "</main>\n</body>\n</html>\n";

// Positions count from 0 and are shown from 1: position 0 prints as 1.
std::string row(const Entry& e) {
  return fmt::format("<tr><td class=\"pos\">{}</td><td class=\"name\">{}</td><td class=\"wins\">{}</td></tr>\n",
                     e.position + 1, escapeHtml(e.displayName), e.value);
}

// Puts the searched name back into the input so that the visitor can edit it. Without a search
// only the form is returned; with one, a line follows that gives the player's rank or says there
// is none.
std::string search(const PageView& view) {
  std::string out = fmt::format(
      "<form method=\"get\" action=\"/\" role=\"search\"><input id=\"name\" name=\"name\" maxlength=\"100\" "
      "placeholder=\"Find a player\" aria-label=\"Player name\" value=\"{}\"><button type=\"submit\">Find</button>"
      "</form>\n",
      escapeHtml(view.searched.value_or("")));
  if (!view.searched) return out;
  // found is read only when searched is set, so an entry given without a search is not shown.
  if (view.found)
    out += fmt::format("<p id=\"found\">{} is number {} with {} wins.</p>\n", escapeHtml(view.found->displayName),
                       view.found->position + 1, view.found->value);
  else
    out += fmt::format("<p id=\"found\">No player called {} has won yet.</p>\n", escapeHtml(*view.searched));
  return out;
}

}  // namespace

// One pass over the input, so the ampersand that begins a replacement is never escaped again. Both
// kinds of quote are covered because search places the text inside a quoted attribute. Bytes of
// multi-byte UTF-8 characters match no case and are copied as they are.
std::string escapeHtml(std::string_view text) {
  std::string out;
  // A lower bound: the string still grows when something is escaped.
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string renderPage(const PageView& view) {
  std::string out(kHead);
  out += search(view);
  // The search result above is independent of this list, so both can appear on an empty board.
  if (view.top.empty()) {
    out += "<p id=\"empty\">Nobody has won a match yet.</p>\n";
  } else {
    out +=
        "<table id=\"top\">\n<thead><tr><th>#</th><th>Player</th><th class=\"wins\">Wins</th></tr></thead>\n<tbody>\n";
    for (const Entry& e : view.top) out += row(e);
    out += "</tbody>\n</table>\n";
  }
  out += kTail;
  return out;
}

}  // namespace party::accounts
