#pragma once
#include <array>
#include <string_view>

#include "server/accounts/Sql.h"

namespace party::accounts {

// One text per statement for both stores: $1, $2... are positional in PostgreSQL, and SQLite
// numbers them in order of first use, which is the same order here.
inline constexpr std::array<std::string_view, kQueryCount> kQuerySql = {
    "SELECT name, device_hash FROM users WHERE name_key = $1",
    "INSERT INTO users (name_key, name, device_hash) VALUES ($1, $2, $3)",
    "SELECT id, custom_id, display_name FROM accounts WHERE custom_key = $1",
    "INSERT INTO accounts (custom_key, custom_id) VALUES ($1, $2) ON CONFLICT (custom_key) DO NOTHING "
    "RETURNING id",
    "UPDATE accounts SET display_name = $1, display_key = $2 WHERE id = $3",
    "INSERT INTO sessions (ticket_hash, account_id, expires_ms) VALUES ($1, $2, $3)",
    "DELETE FROM sessions WHERE expires_ms <= $1",
    "SELECT a.id, a.custom_id, a.display_name, s.expires_ms FROM sessions s JOIN accounts a ON a.id = s.account_id "
    "WHERE s.ticket_hash = $1 AND s.expires_ms > $2",
    "INSERT INTO wins (account_id, match_id) VALUES ($1, $2) RETURNING id",
    "UPDATE accounts SET victories = victories + 1, reached = $1 WHERE id = $2 RETURNING victories",
    "INSERT INTO wins_at_least (victories, accounts) VALUES ($1, 1) "
    "ON CONFLICT (victories) DO UPDATE SET accounts = wins_at_least.accounts + 1",
    "SELECT COALESCE(display_name, ''), victories FROM accounts WHERE victories > 0 "
    "ORDER BY victories DESC, reached ASC LIMIT $1 OFFSET $2",
    // A rank is one row of the accounts at or above each number of wins, whatever the rank.
    "SELECT COALESCE(a.display_name, ''), a.victories, "
    "COALESCE((SELECT c.accounts FROM wins_at_least c WHERE c.victories = a.victories + 1), 0) "
    "FROM accounts a WHERE a.display_key = $1 AND a.victories > 0",
    "SELECT COALESCE(a.display_name, ''), a.victories, "
    "COALESCE((SELECT c.accounts FROM wins_at_least c WHERE c.victories = a.victories + 1), 0) "
    "FROM accounts a WHERE a.id = $1",
    "INSERT INTO reporters (match_id, reporter_key) VALUES ($1, $2)",
    "INSERT INTO votes (match_id, reporter_key, named_key) VALUES ($1, $2, $3)",
    "SELECT named_key, COUNT(*) FROM votes WHERE match_id = $1 GROUP BY named_key ORDER BY named_key",
    "SELECT 1 FROM store_marks WHERE mark = $1",
    "INSERT INTO store_marks (mark) VALUES ($1) ON CONFLICT DO NOTHING",
    "SELECT id, display_name, COALESCE(display_key, '') FROM accounts WHERE display_name IS NOT NULL ORDER BY id",
    "UPDATE accounts SET display_key = NULL WHERE id = $1",
    "UPDATE accounts SET display_name = NULL, display_key = NULL WHERE id = $1",
    // The row stays locked to the transaction, so servers counting at once wait for each other.
    "INSERT INTO hourly_counts (counter, hour, events) VALUES ($1, $2, 1) "
    "ON CONFLICT (counter, hour) DO UPDATE SET events = hourly_counts.events + 1 RETURNING events",
    "DELETE FROM hourly_counts WHERE hour < $1",
};

// The schema differs only in the kind of its generated keys.
inline constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  name_key TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  device_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS accounts (
  id @ID@,
  custom_key TEXT NOT NULL UNIQUE,
  custom_id TEXT NOT NULL,
  display_name TEXT,
  display_key TEXT UNIQUE,
  victories BIGINT NOT NULL DEFAULT 0,
  reached BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS accounts_rank ON accounts (victories DESC, reached ASC);
-- How many accounts hold at least each number of wins, from one to the most anyone holds, kept in
-- the transaction of every win: a win from v to v + 1 adds one to the row of v + 1 alone.
CREATE TABLE IF NOT EXISTS wins_at_least (
  victories BIGINT PRIMARY KEY,
  accounts BIGINT NOT NULL
);
-- A database from before it gets it filled once, from the accounts.
WITH RECURSIVE k (v) AS (
  SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM wins_at_least)
  UNION ALL SELECT v + 1 FROM k WHERE v < (SELECT COALESCE(MAX(victories), 0) FROM accounts)
), held AS (
  SELECT victories, COUNT(*) AS n FROM accounts WHERE victories > 0 GROUP BY victories
)
INSERT INTO wins_at_least (victories, accounts)
  SELECT k.v, SUM(COALESCE(held.n, 0)) OVER (ORDER BY k.v DESC) FROM k LEFT JOIN held ON held.victories = k.v
  WHERE true ON CONFLICT DO NOTHING;
CREATE TABLE IF NOT EXISTS sessions (
  ticket_hash TEXT PRIMARY KEY,
  account_id BIGINT NOT NULL REFERENCES accounts (id),
  expires_ms BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions (expires_ms);
CREATE TABLE IF NOT EXISTS wins (
  id @ID@,
  account_id BIGINT NOT NULL REFERENCES accounts (id),
  match_id TEXT NOT NULL,
  UNIQUE (account_id, match_id)
);
CREATE TABLE IF NOT EXISTS reporters (
  match_id TEXT NOT NULL,
  reporter_key TEXT NOT NULL,
  PRIMARY KEY (match_id, reporter_key)
);
-- One row per change made to the stored data once, so that it is made once.
CREATE TABLE IF NOT EXISTS store_marks (
  mark TEXT PRIMARY KEY
);
-- Events counted against a cap (new accounts per address, wins per account), per clock hour.
CREATE TABLE IF NOT EXISTS hourly_counts (
  counter TEXT NOT NULL,
  hour BIGINT NOT NULL,
  events BIGINT NOT NULL,
  PRIMARY KEY (counter, hour)
);
CREATE INDEX IF NOT EXISTS hourly_counts_hour ON hourly_counts (hour);
CREATE TABLE IF NOT EXISTS votes (
  match_id TEXT NOT NULL,
  reporter_key TEXT NOT NULL,
  named_key TEXT NOT NULL,
  PRIMARY KEY (match_id, reporter_key, named_key)
);
)sql";

}  // namespace party::accounts
