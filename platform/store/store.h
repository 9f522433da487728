#pragma once
// The saved store: 32-bit integers under case-sensitive string keys.
// Reads of a key never written give 0. Every write is durable when the call returns.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ph {

class Store {
public:
    virtual ~Store() = default;
    virtual int getInt(std::string_view key) const = 0;  // 0 when never written
    virtual void setInt(std::string_view key, int value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    // Called with one plain line when saving fails after open (disk full, read-only);
    // the value is still kept for this session. Set it to route lines to the game log.
    std::function<void(const std::string&)> onError = writeLineToStderr;

private:
    static void writeLineToStderr(const std::string& line);
};

// For tests and for a run that must leave nothing behind.
class MemoryStore : public Store {
public:
    int getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    bool hasKey(std::string_view key) const override;

private:
    std::map<std::string, int, std::less<>> values_;
};

// Opens (creating if needed) the SQLite store at `file`, creating its folder.
// A file that cannot be read as a store is renamed aside (the new name is in the
// message) and a fresh store is started. Each problem adds one plain line to
// `messages`; the caller logs them. Returns null only when no store can be made at
// all (for example the folder is not writable); `messages` then says why.
std::unique_ptr<Store> openSqliteStore(const std::filesystem::path& file,
                                       std::vector<std::string>& messages);

// $XDG_DATA_HOME/prankhouse, else $HOME/.local/share/prankhouse, else ./prankhouse-data.
std::filesystem::path defaultDataDir();
// The store's file name inside a data folder.
inline constexpr const char* kStoreFileName = "progress.sqlite3";

}  // namespace ph
