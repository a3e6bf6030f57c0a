#pragma once
// The engine preference store: a persistent key-value store of integers, floats and strings,
// kept in one owner-only file in a directory. Values are held in memory; every change replaces
// the file atomically, so a crash leaves the old file or the new one. A file that cannot be
// read as a preference file is logged, set aside as "<file>.corrupt" for recovery and read as
// empty. When the device's storage is full a change is kept in memory, the store says so
// (storageFull()) and the file is written again with the next change or retryWrite(). Main
// thread only.
//
// The running app writes behind (writeInBackground): a change is in memory at once and the
// file is replaced on one of the engine's workers, one write at a time and in order, the
// newest values last, so that a frame never waits for the disk. flush() waits for the file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/background_work.h"
#include "platform/prefs/file_system.h"
#include "platform/prefs/preference_file.h"

namespace platform::prefs {

// A change that could not be written. The store then still holds what the file holds.
class PreferenceStoreError : public std::runtime_error {
  public:
    PreferenceStoreError() : std::runtime_error("Could not store preference value") {}
};

class PreferenceStore {
  public:
    static constexpr std::string_view kFileName = "preferences.json";

    // Loads <directory>/preferences.json. The directory is not created here. Writes go through
    // `fs`, which must outlive the store.
    explicit PreferenceStore(std::filesystem::path directory, FileSystem& fs = FileSystem::real());
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The process-wide store, in Application::persistentDataPath(). When that path changes
    // (as $PALLIX_DATA_DIR does between tests) the same object turns to the new directory.
    static PreferenceStore& shared();

    const std::filesystem::path& filePath() const { return file_; }

    // Reads. A key that is missing or holds another kind gives the default (or nothing).
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    std::optional<std::int32_t> findInt(std::string_view key) const;
    std::optional<float> findFloat(std::string_view key) const;
    std::optional<std::string> findString(std::string_view key) const;
    bool hasKey(std::string_view key) const;  // of any kind

    // Writes: each replaces the key's value of whatever kind and rewrites the file. On a full
    // storage the change is held in memory (see storageFull()); any other failure throws
    // PreferenceStoreError and changes nothing. Deleting what is not there writes nothing.
    // Writing behind, the change is kept whatever happens to the file: a failure is logged
    // (a full storage also said by storageFull()) and the file written again with the next
    // change or retryWrite().
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // How many times this store has replaced its file: lets callers see that a write happened.
    std::uint64_t writeCount() const { return writes_; }

    // Writes from now on go to a worker of `work`, which must outlive the setting; null writes
    // at once again (after a flush).
    void writeInBackground(BackgroundWork* work);
    // Waits for the writes behind: afterwards the file holds the values in memory, unless a
    // write failed.
    void flush();

    // Whether the values in memory are newer than the file because the storage was full.
    bool storageFull() const { return unsaved_; }
    // Writes the values held in memory, if any; true when the file holds them all afterwards.
    bool retryWrite();

    // How one write behind ended: `error` empty when the file was replaced.
    struct WriteOutcome {
        std::string error;
        int code = 0;
    };

  private:
    void open(std::filesystem::path directory);
    void load();
    void put(std::string_view key, PreferenceValue value);
    // Writes `next` and adopts it. On a full storage adopts it unwritten; on any other failure
    // logs the reason and throws PreferenceStoreError.
    void commit(PreferenceEntries next);
    // Writes `entries` to the file: true when written, false when the storage is full.
    bool write(const PreferenceEntries& entries);
    // Hands the values in memory to a worker, unless a write is under way (it follows then).
    void writeBehind();
    void writtenBehind(const WriteOutcome& outcome);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    FileSystem* fs_;
    PreferenceEntries entries_;
    std::uint64_t writes_ = 0;
    bool unsaved_ = false;
    BackgroundWork* work_ = nullptr;
    BackgroundWork::JobId job_ = 0;
    bool writing_ = false;                // a write behind is under way
    std::optional<std::string> pending_;  // the newest values, for the next write behind
    bool behind_ = false;                 // a write behind failed (not for room): the file is older
};

}  // namespace platform::prefs
