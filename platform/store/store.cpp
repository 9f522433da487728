#include "platform/store/store.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace ph {

namespace fs = std::filesystem;

static_assert(sizeof(int) == 4, "the store holds 32-bit values");

void Store::writeLineToStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

int MemoryStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

bool MemoryStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

namespace {

// Table and column names are fixed here; only keys and values come from outside,
// and those are always bound as parameters.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
// The table as sqlite_master records it (without "IF NOT EXISTS").
constexpr const char* kStoredTable =
    "CREATE TABLE ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO ints (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// Long enough to wait out another instance's write, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 250;

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
using Values = std::map<std::string, int, std::less<>>;

StmtPtr prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return StmtPtr(stmt);
}

// Steps a prepared statement to the end and leaves it ready for the next use.
bool runToEnd(sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

bool runOnce(sqlite3* db, const char* sql) {
    StmtPtr stmt = prepare(db, sql);
    return stmt && runToEnd(stmt.get());
}

// SQLite's texts can span lines ("*** in database main ***\nPage 2: ..."); a message
// must stay one line.
std::string oneLine(std::string text) {
    constexpr std::string_view kPrefix = "*** in database main ***";
    if (size_t at = text.find(kPrefix); at != std::string::npos)
        text.erase(at, kPrefix.size());
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

class SqliteStore : public Store {
public:
    SqliteStore(DbPtr db, std::string file, Values values, StmtPtr begin, StmtPtr upsert,
                StmtPtr commit, StmtPtr rollback)
        : db_(std::move(db)), file_(std::move(file)), values_(std::move(values)),
          begin_(std::move(begin)), upsert_(std::move(upsert)), commit_(std::move(commit)),
          rollback_(std::move(rollback)) {}

    ~SqliteStore() override {
        if (pending_.empty())
            return;
        std::string why;
        if (!writePending(why))
            report("Could not save " + std::to_string(pending_.size()) + " value(s) to " + file_ +
                   " before closing (" + why + "); they are lost.");
    }

    int getInt(std::string_view key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }

    bool hasKey(std::string_view key) const override {
        return values_.find(key) != values_.end();
    }

    void setInt(std::string_view key, int value) override {
        auto it = values_.find(key);
        if (it == values_.end())
            it = values_.emplace(std::string(key), value).first;
        else
            it->second = value;
        // Values that failed to save earlier go out with this one, so a disk that
        // comes back loses nothing from the session.
        pending_.insert(it->first);
        std::string why;
        if (writePending(why)) {
            pending_.clear();
            failing_ = false;
        } else if (!failing_) {
            // One line per run of failures, not one per write.
            failing_ = true;
            report("Could not save progress to " + file_ + " (" + why +
                   "); keeping values in memory for this session and retrying on the next save.");
        }
    }

private:
    // All pending values in one transaction: committed with synchronous=FULL, so
    // durable when this returns true.
    bool writePending(std::string& why) {
        bool ok = runToEnd(begin_.get());
        for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
            sqlite3_bind_text(upsert_.get(), 1, it->data(), static_cast<int>(it->size()),
                              SQLITE_STATIC);  // pending_ is not touched until the step is done
            sqlite3_bind_int(upsert_.get(), 2, values_.find(*it)->second);
            ok = runToEnd(upsert_.get());
            sqlite3_clear_bindings(upsert_.get());
        }
        ok = ok && runToEnd(commit_.get());
        if (!ok) {
            why = oneLine(sqlite3_errmsg(db_.get()));
            // Some errors (disk full) already roll back on their own.
            if (!sqlite3_get_autocommit(db_.get()))
                runToEnd(rollback_.get());
        }
        return ok;
    }

    void report(const std::string& line) noexcept {
        try {
            if (onError)
                onError(line);
        } catch (...) {
            // A throwing hook must not take the game (or a destructor) down with it.
        }
    }

    // Declared first so the statements are finalised before the connection closes.
    DbPtr db_;
    std::string file_;
    Values values_;
    StmtPtr begin_, upsert_, commit_, rollback_;
    std::set<std::string, std::less<>> pending_;
    bool failing_ = false;
};

enum class Outcome { Ok, Invalid, Failed };

struct Attempt {
    Outcome outcome = Outcome::Failed;
    std::string reason;
    std::unique_ptr<SqliteStore> store;
};

Attempt fromError(sqlite3* db, int rc) {
    Attempt a;
    int primary = rc & 0xff;
    // Only these mean the bytes are bad; busy, I/O or permission errors say nothing
    // about the file, and setting it aside for them would hide good progress.
    a.outcome = (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? Outcome::Invalid
                                                                       : Outcome::Failed;
    // The connection's message is more specific, but only if it is about this error.
    a.reason = oneLine(db && sqlite3_extended_errcode(db) == rc ? sqlite3_errmsg(db)
                                                                : sqlite3_errstr(rc));
    return a;
}

Attempt invalid(std::string reason) {
    Attempt a;
    a.outcome = Outcome::Invalid;
    a.reason = oneLine(std::move(reason));
    return a;
}

// Steps `stmt`, calling `row` for each result row until it returns false.
// Returns SQLITE_DONE on a full read, SQLITE_ROW if `row` stopped it, else the error.
template <typename Row>
int eachRow(sqlite3_stmt* stmt, Row row) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!row(stmt))
            return SQLITE_ROW;
    }
    return rc;
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)))
                : std::string();
}

// Opens `file` and checks it is a store of ours. Everything up to the decision is a
// read, so a file we reject keeps its original bytes.
Attempt attempt(const fs::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    DbPtr db(raw);  // a handle comes back even on failure and must be closed
    if (rc != SQLITE_OK)
        return fromError(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Closing would otherwise fold a rejected file's WAL into it and delete it;
    // switched back on once the file is accepted.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The full check, not quick_check: only it compares the key index with the table,
    // and a store whose index lost rows would take a second row for a key on the next
    // write. The store is small, so the whole check is quick too.
    StmtPtr check = prepare(db.get(), "PRAGMA integrity_check");
    if (!check)
        return fromError(db.get(), sqlite3_errcode(db.get()));
    std::string verdict;
    rc = eachRow(check.get(), [&](sqlite3_stmt* s) {
        verdict = columnText(s, 0);
        return false;  // the first line is enough
    });
    if (rc != SQLITE_ROW)
        return fromError(db.get(), rc);
    if (verdict != "ok")
        return invalid("integrity check: " + oneLine(verdict));
    check.reset();

    // The whole schema must be ours, word for word: a trigger on 'ints' (one that
    // deletes every row after an update) or a CHECK that refuses every value would
    // pass a look at the columns, and then wipe or block all progress on the next write.
    StmtPtr schema = prepare(db.get(), "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid");
    if (!schema)
        return fromError(db.get(), sqlite3_errcode(db.get()));
    bool hasTable = false;
    std::string stranger;  // what the first object that is not ours is
    rc = eachRow(schema.get(), [&](sqlite3_stmt* s) {
        const std::string type = columnText(s, 0), name = columnText(s, 1), table = columnText(s, 2);
        const bool hasSql = sqlite3_column_type(s, 3) != SQLITE_NULL;
        if (type == "table" && name == "ints" && hasSql && columnText(s, 3) == kStoredTable)
            hasTable = true;
        else if (type == "index" && name == "sqlite_autoindex_ints_1" && table == "ints" && !hasSql)
            ;  // the key's own index
        else if (stranger.empty())
            stranger = type == "table" && name == "ints" ? "the 'ints' table has other columns or constraints"
                                                         : "it holds a " + type + " '" + oneLine(name) +
                                                               "', which the store never makes";
        return true;
    });
    if (rc != SQLITE_DONE)
        return fromError(db.get(), rc);
    schema.reset();
    if (!stranger.empty())
        return invalid(stranger);

    Values values;
    if (hasTable) {
        StmtPtr rows = prepare(db.get(), "SELECT key, value FROM ints");
        if (!rows)
            return fromError(db.get(), sqlite3_errcode(db.get()));
        bool wellTyped = true;
        rc = eachRow(rows.get(), [&](sqlite3_stmt* s) {
            sqlite3_int64 v = sqlite3_column_int64(s, 1);
            wellTyped = sqlite3_column_type(s, 0) == SQLITE_TEXT &&
                        sqlite3_column_type(s, 1) == SQLITE_INTEGER &&
                        v >= std::numeric_limits<int32_t>::min() &&
                        v <= std::numeric_limits<int32_t>::max();
            if (wellTyped)
                values[columnText(s, 0)] = static_cast<int>(v);
            return wellTyped;
        });
        if (!wellTyped)
            return invalid("it holds a value that is not a 32-bit integer");
        if (rc != SQLITE_DONE)
            return fromError(db.get(), rc);
    }

    // WAL with synchronous=FULL: each commit is on disk when it returns, one sync
    // per write. If WAL is unavailable the default journal is just as durable.
    if (!runOnce(db.get(), "PRAGMA journal_mode=WAL") ||
        !runOnce(db.get(), "PRAGMA synchronous=FULL") || !runOnce(db.get(), kCreateTable))
        return fromError(db.get(), sqlite3_errcode(db.get()));

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    StmtPtr begin = prepare(db.get(), "BEGIN IMMEDIATE");
    StmtPtr upsert = prepare(db.get(), kUpsert);
    StmtPtr commit = prepare(db.get(), "COMMIT");
    StmtPtr rollback = prepare(db.get(), "ROLLBACK");
    if (!begin || !upsert || !commit || !rollback)
        return fromError(db.get(), sqlite3_errcode(db.get()));

    Attempt a;
    a.outcome = Outcome::Ok;
    a.store = std::make_unique<SqliteStore>(std::move(db), file.string(), std::move(values),
                                            std::move(begin), std::move(upsert),
                                            std::move(commit), std::move(rollback));
    return a;
}

fs::path withSuffix(fs::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

bool taken(const fs::path& p) {
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name. A name we cannot
    // inspect counts as taken, so nothing is ever renamed over it.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Renames `file` (and its journal files, which belong to it and would otherwise be
// replayed into the fresh store) to the first free `<file>.corrupt-N`.
std::optional<fs::path> moveAside(const fs::path& file, std::string& why) {
    static constexpr const char* kSidecars[] = {"-wal", "-journal"};
    for (int n = 1; n < 10000; ++n) {
        fs::path target = withSuffix(file, ".corrupt-" + std::to_string(n));
        bool free = !taken(target);
        for (const char* side : kSidecars)
            free = free && !taken(withSuffix(target, side));
        if (!free)
            continue;
        std::error_code ec;
        fs::rename(file, target, ec);
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
        for (const char* side : kSidecars) {
            fs::path from = withSuffix(file, side);
            if (!taken(from))
                continue;
            fs::rename(from, withSuffix(target, side), ec);
            if (ec) {
                why = "moved the file to " + target.string() + " but not its " + side +
                      " file: " + ec.message();
                return std::nullopt;
            }
        }
        fs::remove(withSuffix(file, "-shm"), ec);  // only an index, rebuilt on open
        return target;
    }
    why = "no free name to move it to";
    return std::nullopt;
}

}  // namespace

std::unique_ptr<Store> openSqliteStore(const fs::path& file, std::vector<std::string>& messages) {
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            messages.push_back("Could not create the save folder " + file.parent_path().string() +
                               ": " + ec.message() + "; progress will not be saved.");
            return nullptr;
        }
    }

    Attempt a = attempt(file);
    if (a.outcome == Outcome::Invalid) {
        std::string why;
        std::optional<fs::path> aside = moveAside(file, why);
        if (!aside) {
            messages.push_back("Saved progress file " + file.string() + " is not a valid store (" +
                               a.reason + ") and could not be moved aside (" + why +
                               "); progress will not be saved.");
            return nullptr;
        }
        messages.push_back("Saved progress file " + file.string() + " is not a valid store (" +
                           a.reason + "); moved it to " + aside->string() +
                           " and started a fresh store.");
        a = attempt(file);
    }
    if (a.outcome != Outcome::Ok) {
        messages.push_back("Could not open saved progress file " + file.string() + " (" +
                           a.reason + "); progress will not be saved.");
        return nullptr;
    }
    return std::move(a.store);
}

fs::path defaultDataDir() {
    // The XDG rules say to ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "prankhouse";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".local" / "share" / "prankhouse";
    return fs::path(".") / "prankhouse-data";
}

}  // namespace ph
