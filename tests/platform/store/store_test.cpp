/*
 * Tests the integer key-value store on its in-memory and SQLite backends, and the choice of data
 * folder. One typed suite runs the same checks on both backends and reopens the store midway, so
 * the two must agree on what a read returns. The SQLite tests prepare, damage or lock the file
 * from outside, then judge the returned store, the messages it gave and the files left on disk.
 * The data folder test changes environment variables of the whole process and puts them back after
 * each case.
 */
#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "tests/support/temp_dir.h"

namespace ph {
namespace {

namespace fs = std::filesystem;
using ph::test::readBytes;
using ph::test::TempDir;


// The stream closes when the function returns, so a store can be opened on the file straight away.
// Earlier content is dropped, even if it was longer than the new bytes.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

fs::path withSuffix(fs::path p, const std::string& suffix) {
    // Appends to the file name without a separator, where /= would start a new path element:
    // "dir/f" with ".corrupt-1" gives "dir/f.corrupt-1".
    p += suffix;
    return p;
}

// Builds a database the way some other program would.
void makeSqliteFile(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone, so a caller that depends on the file has to
    // check for a fatal failure itself.
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Opens a store that is expected to have nothing to report. It uses EXPECT because ASSERT cannot
// return from a function with a result, so callers still have to check for null before they use
// the store.
std::unique_ptr<Store> openQuietly(const fs::path& file) {
    std::vector<std::string> messages;
    auto store = openSqliteStore(file, messages);
    EXPECT_NE(store, nullptr);
    // The streamed part runs only when the expectation fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    return store;
}

// --- Behaviour every backend shares ------------------------------------------------

struct MemoryBackend {
    std::unique_ptr<Store> open() { return std::make_unique<MemoryStore>(); }
    // Memory has nothing to load again, so the same object comes back with its values, and the
    // shared checks after a reopen hold here too.
    std::unique_ptr<Store> reopen(std::unique_ptr<Store> store) { return store; }
};

struct SqliteBackend {
    TempDir dir{"ph_store"};
    std::unique_ptr<Store> open() { return openQuietly(dir.path() / "save" / kStoreFileName); }
    std::unique_ptr<Store> reopen(std::unique_ptr<Store> store) {
        // Without this reset the old store would still be open while open() runs, because the
        // parameter lives until the function returns.
        store.reset();  // closed first, as after a quit
        return open();
    }
};

// Members are destroyed in reverse order, so store_ closes its file before backend_ takes the
// temporary folder with it. Keep store_ declared last.
template <typename Backend>
class StoreContract : public testing::Test {
protected:
    void SetUp() override { store_ = backend_.open(); }
    // Where the backend persists this is a restart, so each check also covers
    // what survives one.
    void reopen() { store_ = backend_.reopen(std::move(store_)); }

    Backend backend_;
    std::unique_ptr<Store> store_;
};

using Backends = testing::Types<MemoryBackend, SqliteBackend>;
// Gives the typed tests readable names, such as StoreContract/Sqlite in place of StoreContract/1.
struct BackendNames {
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(StoreContract, Backends, BackendNames);

TYPED_TEST(StoreContract, FreshStoreReadsZeroAndHasNoKeys) {
    // The second pass repeats the reads after a reopen. It would catch a getInt that quietly
    // stored its default 0, since hasKey would then be true.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_NE(this->store_, nullptr);
        for (const char* key : {"score", "", "levels.1.best"}) {
            EXPECT_EQ(this->store_->getInt(key), 0) << key;
            EXPECT_FALSE(this->store_->hasKey(key)) << key;
        }
        this->reopen();
    }
}

TYPED_TEST(StoreContract, WritesReadBackAndOverwrite) {
    struct Write {
        const char* key;
        int value;
    };
    // The key "a" is written four times, from 1 to INT_MIN, so after the reopen the last value
    // must win. The int limits show that nothing is clipped or widened on the way to the file and
    // back.
    const Write writes[] = {
        {"a", 1},       {"a", -1},      {"a", INT_MAX}, {"a", INT_MIN},
        {"b", INT_MIN}, {"c", INT_MAX}, {"d", -12345},  {"zero", 0},
    };
    ASSERT_NE(this->store_, nullptr);
    for (const Write& w : writes) {
        this->store_->setInt(w.key, w.value);
        EXPECT_EQ(this->store_->getInt(w.key), w.value) << w.key;
    }
    const Write last[] = {{"a", INT_MIN}, {"b", INT_MIN}, {"c", INT_MAX}, {"d", -12345}, {"zero", 0}};
    this->reopen();
    ASSERT_NE(this->store_, nullptr);
    for (const Write& w : last) {
        EXPECT_EQ(this->store_->getInt(w.key), w.value) << w.key;
        EXPECT_TRUE(this->store_->hasKey(w.key)) << w.key;  // also for a written 0
    }
}

TYPED_TEST(StoreContract, KeysAreExactAndCaseSensitive) {
    // Keys come from content; quotes and semicolons must be data, not SQL.
    const std::string keys[] = {
        "Score",
        "score",
        "SCORE",
        "score ",
        "",
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE ints; --",
        "a;b;c",
        "p\xC3\xA4iv\xC3\xA4",
        std::string("nul\0byte", 8),
    };
    ASSERT_NE(this->store_, nullptr);
    // Key number i gets the value i + 1, so no expected value is 0, which is what a missing key
    // reads as. Two keys folded into one would show up too: if "Score" and "score" were the same,
    // the first would read 2 instead of 1.
    for (size_t i = 0; i < std::size(keys); ++i)
        this->store_->setInt(keys[i], static_cast<int>(i) + 1);
    this->reopen();
    ASSERT_NE(this->store_, nullptr);
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(this->store_->getInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
    EXPECT_FALSE(this->store_->hasKey("sCore"));
    // The stored key has a zero byte after "nul" and is eight bytes long. If it were cut at that
    // byte, as a C string would be, this shorter key would exist.
    EXPECT_FALSE(this->store_->hasKey("nul"));
}

// --- SQLite file handling -----------------------------------------------------------

class SqliteStoreTest : public testing::Test {
protected:
    TempDir dir_{"ph_store"};
    // Built from dir_, which therefore has to be declared first. The "data" folder does not exist
    // yet, so a test that puts its own file here must create the folder beforehand.
    fs::path file_ = dir_.path() / "data" / kStoreFileName;
};

TEST_F(SqliteStoreTest, CreatesMissingFoldersQuietly) {
    fs::path deep = dir_.path() / "a" / "b" / "c" / kStoreFileName;
    auto store = openQuietly(deep);
    ASSERT_NE(store, nullptr);
    store->setInt("k", 7);
    EXPECT_TRUE(fs::is_regular_file(deep));
}

TEST_F(SqliteStoreTest, UnusableLocationGivesNullAndOneMessage) {
    writeBytes(dir_.path() / "plain-file", "x");
    fs::create_directories(dir_.path() / "a-folder");
    // In the first case a regular file stands where a folder is needed. In the second the parent
    // folder is fine, but the path itself is a folder. Both must name the parent folder in their
    // single message.
    const fs::path cases[] = {
        dir_.path() / "plain-file" / "sub" / kStoreFileName,  // folder cannot be made
        dir_.path() / "a-folder",                             // the file is a folder
    };
    for (const fs::path& file : cases) {
        std::vector<std::string> messages;
        EXPECT_EQ(openSqliteStore(file, messages), nullptr) << file;
        ASSERT_EQ(messages.size(), 1u) << file;
        EXPECT_NE(messages[0].find(file.parent_path().string()), std::string::npos) << messages[0];
    }
    EXPECT_TRUE(fs::is_directory(dir_.path() / "a-folder"));  // never moved aside
}

TEST_F(SqliteStoreTest, WritesSurviveAKilledProcess) {
    // The store is opened after the fork, in the child, because an SQLite connection must not be
    // carried across one. The child leaves through a signal or _exit, so it never runs the
    // parent's copied destructors, among them that of the temporary folder.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructor, no close: whatever setInt returned from must already be on disk.
        std::vector<std::string> messages;
        auto store = openSqliteStore(file_, messages);
        if (!store)
            ::_exit(1);
        store->setInt("level", 3);
        store->setInt("level", 4);
        store->setInt("coins", -7);
        ::kill(::getpid(), SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the child died from the signal. Exit code 1 would mean that the store did not
    // open, and 2 that the kill had no effect; in either case the reads below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    auto store = openQuietly(file_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("level"), 4);
    EXPECT_EQ(store->getInt("coins"), -7);
}

// One way to spoil a store file. The make functions are lambdas without captures, which is what
// lets them convert to a plain function pointer. PrintTo makes gtest show the case name instead of
// raw bytes.
struct InvalidFileCase {
    const char* name;
    void (*make)(const fs::path& file);
    friend void PrintTo(const InvalidFileCase& c, std::ostream* os) { *os << c.name; }
};

class SqliteInvalidFile : public SqliteStoreTest,
                          public testing::WithParamInterface<InvalidFileCase> {};

// A store of ours holding k0..k49, closed: three pages (schema, table, key index).
void writeFiftyKeys(const fs::path& f) {
    // The store is a local, so it is closed by the time a caller reads the file's bytes.
    auto store = openQuietly(f);
    for (int i = 0; i < 50; ++i)
        store->setInt("k" + std::to_string(i), i);
}

const InvalidFileCase kInvalidFiles[] = {
    {"Garbage",
     [](const fs::path& f) {
         // The text is not an SQLite header, and the 5000 bytes after it run through all 256 byte
         // values, since 37 is odd.
         std::string bytes = "not a database\n";
         for (int i = 0; i < 5000; ++i)
             bytes += static_cast<char>(i * 37);
         writeBytes(f, bytes);
     }},
    {"OtherSchema",
     [](const fs::path& f) {
         // A healthy database, but with no ints table in it.
         makeSqliteFile(f, "CREATE TABLE scores (name TEXT, points INTEGER);"
                           "INSERT INTO scores VALUES ('ann', 3);");
     }},
    {"WrongColumns",
     [](const fs::path& f) {
         // Table and column names match, but the value column is TEXT and the key is not a primary
         // key, so comparing names alone would accept it.
         makeSqliteFile(f, "CREATE TABLE ints (key TEXT, value TEXT);"
                           "INSERT INTO ints VALUES ('k', 'five');");
     }},
    {"ValueOutOfRange",
     [](const fs::path& f) {
         // 4294967296 is 2 to the power of 32, which an SQLite INTEGER holds but a 32-bit int does
         // not. Cut down to 32 bits it would read as 0, like a missing key.
         makeSqliteFile(f, "CREATE TABLE ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           "INSERT INTO ints VALUES ('k', 4294967296);");
     }},
    // Columns as ours, but the next write would wipe every key, or fail on every run.
    {"WipingTrigger",
     [](const fs::path& f) {
         makeSqliteFile(f, "CREATE TABLE ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           "INSERT INTO ints VALUES ('k', 4);"
                           "CREATE TRIGGER wipe AFTER UPDATE ON ints BEGIN DELETE FROM ints; END;");
     }},
    {"RefusingCheck",
     [](const fs::path& f) {
         // The stored -4 satisfies the check, so the file looks healthy when read, yet writing 4
         // would be refused.
         makeSqliteFile(f, "CREATE TABLE ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL CHECK(value < 0));"
                           "INSERT INTO ints VALUES ('k', -4);");
     }},
    {"ExtraView",
     [](const fs::path& f) {
         makeSqliteFile(f, "CREATE TABLE ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           "INSERT INTO ints VALUES ('k', 4);"
                           "CREATE VIEW doubled AS SELECT key, value * 2 FROM ints;");
     }},
    {"ExtraIndex",
     [](const fs::path& f) {
         // With this index two keys could not hold the same value: once "a" is 5, writing 5 to "b"
         // fails.
         makeSqliteFile(f, "CREATE TABLE ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           "INSERT INTO ints VALUES ('k', 4);"
                           "CREATE UNIQUE INDEX one_of_each ON ints (value);");
     }},
    {"DamagedPages",
     [](const fs::path& f) {
         writeFiftyKeys(f);
         // Page 2 is the table's root; the header stays valid so only a real check notices.
         std::string bytes = readBytes(f);
         ASSERT_GE(bytes.size(), 8192u);
         // Bytes 4096 to 8191 are the second page of 4096 bytes.
         std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xAB');
         writeBytes(f, bytes);
     }},
    {"KeyIndexCutOff",
     [](const fs::path& f) {
         writeFiftyKeys(f);
         // Page 3, the last, is the key index; its first entry sits in the page's last
         // bytes. Cut off, the index misses a key the table holds: a check of the pages
         // alone passes, and the next write of that key adds a second row.
         std::string bytes = readBytes(f);
         ASSERT_EQ(bytes.size(), 3 * 4096u);
         // Leaves 12284 of the 12288 bytes, so the last page is incomplete.
         bytes.resize(bytes.size() - 4);
         writeBytes(f, bytes);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SqliteInvalidFile, testing::ValuesIn(kInvalidFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SqliteInvalidFile, IsMovedAsideReportedAndReplaced) {
    fs::create_directories(file_.parent_path());
    GetParam().make(file_);
    // A failed ASSERT inside make ends only the lambda. Without this check the test would go on
    // with a file that was not spoiled as intended.
    ASSERT_FALSE(HasFatalFailure());
    const std::string original = readBytes(file_);
    const fs::path aside = withSuffix(file_, ".corrupt-1");

    std::vector<std::string> messages;
    auto store = openSqliteStore(file_, messages);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(file_.string()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(aside.string()), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find('\n'), std::string::npos) << messages[0];
    EXPECT_EQ(readBytes(aside), original);

    // "k" is the key in the hand-made tables and "k1" one from writeFiftyKeys, so neither kind of
    // old content may show through in the new store.
    EXPECT_FALSE(store->hasKey("k"));
    EXPECT_FALSE(store->hasKey("k1"));
    store->setInt("fresh", 5);
    // The second store is opened before the assignment destroys the first, so the value must
    // already be visible to another connection. Opening quietly also shows that the replacement
    // file passes the checks which its predecessor failed.
    store = openQuietly(file_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("fresh"), 5);
}

TEST_F(SqliteStoreTest, SecondCorruptionKeepsTheFirstSetAside) {
    fs::create_directories(file_.parent_path());
    const std::string first = "first garbage", second = "second garbage";
    for (const std::string& bytes : {first, second}) {
        writeBytes(file_, bytes);
        std::vector<std::string> messages;
        // The returned store is a temporary and closes within this statement, so the next round
        // overwrites a file that is no longer open.
        EXPECT_NE(openSqliteStore(file_, messages), nullptr);
        EXPECT_EQ(messages.size(), 1u);
    }
    EXPECT_EQ(readBytes(withSuffix(file_, ".corrupt-1")), first);
    EXPECT_EQ(readBytes(withSuffix(file_, ".corrupt-2")), second);
}

TEST_F(SqliteStoreTest, RejectedFileKeepsItsUncheckpointedJournal) {
    // Another program's database, killed before its WAL was folded in: the WAL holds
    // the data, belongs with the file, and must not be replayed into the fresh store.
    fs::create_directories(file_.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally folds the WAL into the database and deletes it.
    // Switching that off leaves the files as a killed process would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE scores (name TEXT);"
                           "INSERT INTO scores VALUES ('ann');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const fs::path wal = withSuffix(file_, "-wal");
    // If the WAL were empty, the comparison further down would pass without proving anything.
    ASSERT_GT(fs::file_size(wal), 0u);
    const std::string mainBytes = readBytes(file_), walBytes = readBytes(wal);

    std::vector<std::string> messages;
    auto store = openSqliteStore(file_, messages);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(messages.size(), 1u);
    const fs::path aside = withSuffix(file_, ".corrupt-1");
    EXPECT_EQ(readBytes(aside), mainBytes);
    // SQLite looks for a WAL under the database's name plus "-wal", so the journal has to take the
    // new name of its database, ending in ".corrupt-1-wal", to stay usable with it.
    EXPECT_EQ(readBytes(withSuffix(aside, "-wal")), walBytes);
    store->setInt("fresh", 1);
    store = openQuietly(file_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("fresh"), 1);
}

// Holds the database's write lock from a second connection, as another running
// instance would; the store's writes fail while it is held.
class WriteLock {
public:
    explicit WriteLock(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
        // write. SQLite allows one writer at a time, so other connections cannot write until the
        // rollback.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(SqliteStoreTest, FailedWriteKeepsValueReportsOnceAndRetries) {
    auto store = openQuietly(file_);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> errors;
    store->onError = [&](const std::string& line) { errors.push_back(line); };
    store->setInt("before", 1);
    {
        // The lock lasts until the end of this block. Writing 2 fails and is reported, writing 3
        // fails silently, and the read still gives 3 although the file has neither.
        WriteLock lock(file_);
        store->setInt("during", 2);
        store->setInt("during", 3);
        EXPECT_EQ(store->getInt("during"), 3);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file_.string()), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];

    store->setInt("after", 4);  // also carries the value that failed
    EXPECT_EQ(errors.size(), 1u);
    store = openQuietly(file_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("before"), 1);
    EXPECT_EQ(store->getInt("during"), 3);
    EXPECT_EQ(store->getInt("after"), 4);
}

TEST_F(SqliteStoreTest, FailedWriteNeverThrowsWhateverTheHook) {
    // Calling an empty std::function throws std::bad_function_call, so both entries would end in
    // an exception if the store called them unguarded.
    const std::function<void(const std::string&)> hooks[] = {
        nullptr,
        [](const std::string&) { throw std::runtime_error("hook failed"); },
    };
    for (const auto& hook : hooks) {
        auto store = openQuietly(file_);
        ASSERT_NE(store, nullptr);
        store->onError = hook;
        WriteLock lock(file_);
        EXPECT_NO_THROW(store->setInt("k", 1));
        EXPECT_EQ(store->getInt("k"), 1);
        // Reset by hand while the lock is held. At the end of the scope the lock, declared later,
        // would be released first, and the closing save could succeed.
        EXPECT_NO_THROW(store.reset());  // last try to save on close fails too
    }
}

// --- Data folder --------------------------------------------------------------------

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before set() runs, because setenv may invalidate the pointer
        // that getenv returned. An unset variable stays nullopt and is unset again at the end,
        // which differs from restoring an empty string.
        if (const char* old = std::getenv(name))
            old_ = old;
        set(value);
    }
    ~EnvOverride() { set(old_); }

private:
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgThenHomeThenWorkingFolder) {
    struct Case {
        std::optional<std::string> xdg, home;
        fs::path expected;
    };
    // An empty variable counts as unset: an empty XDG_DATA_HOME falls back to HOME, and an empty
    // HOME to the working folder.
    const Case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/prankhouse"},
        {"", "/home/u", "/home/u/.local/share/prankhouse"},
        {std::nullopt, "/home/u", "/home/u/.local/share/prankhouse"},
        {"relative/data", "/home/u", "/home/u/.local/share/prankhouse"},  // XDG: ignored
        {std::nullopt, "", "./prankhouse-data"},
        {std::nullopt, std::nullopt, "./prankhouse-data"},
    };
    for (const Case& c : cases) {
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        // Paths compare element by element without being normalized, so "./prankhouse-data" and
        // "prankhouse-data" would not be equal.
        EXPECT_EQ(defaultDataDir(), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace ph
