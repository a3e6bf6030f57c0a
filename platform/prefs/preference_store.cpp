/*
 * Keeps all preferences in a map in memory and rewrites the whole file from it on a change.
 * Setters and deletions build a changed copy of the map and pass it to commit, which either writes
 * at once or, with a BackgroundWork set, encodes it and queues the text for a worker. At most one
 * background write runs; its outcome comes back to writtenBehind, which starts the next if newer
 * text is waiting. Opening, switching the worker and destruction flush first, because a running
 * write reports back to this object.
 */
#include "platform/prefs/preference_store.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/prefs/atomic_file.h"

namespace platform::prefs {
namespace {

// Gives a copy of the value, and nothing when the key holds another kind: a key stored as the
// integer 5 is not found as a float, so getFloat returns its default.
template <class T>
std::optional<T> findOf(const PreferenceEntries& entries, std::string_view key) {
    const auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path directory, FileSystem& fs) : fs_(&fs) {
    open(std::move(directory));
}

PreferenceStore::~PreferenceStore() {
    flush();
}

PreferenceStore& PreferenceStore::shared() {
    std::filesystem::path directory = Application::persistentDataPath();
    // Copied rather than moved, as the path is compared on the next line. On the first call the
    // two are equal, so the file is not loaded twice.
    static PreferenceStore store{directory};
    if (directory != store.directory_) store.open(std::move(directory));
    return store;
}

void PreferenceStore::open(std::filesystem::path directory) {
    // Needs the old file_ and the old state, so it comes before they are reset. From the
    // constructor it returns at once, since no worker is set yet.
    flush();  // the old directory's file first
    behind_ = false;
    // Text still waiting after a failed write belongs to the old directory and must not end up in
    // the new one.
    pending_.reset();
    directory_ = std::move(directory);
    file_ = directory_ / kFileName;
    unsaved_ = false;
    // Writes killed halfway leave their temporary files; this process writes none yet.
    removeStaleTemporaries(file_);
    load();
}

void PreferenceStore::load() {
    entries_.clear();
    std::optional<std::string> text;
    try {
        text = readWholeFile(file_);
    } catch (const FileError& e) {
        // Left where it is: an unreadable file is not known to be a broken one.
        Log::warning(std::string("[PreferenceStore] Could not read preferences, starting empty: ") +
                     e.what());
        return;
    }
    // A missing file is the normal first start: the store is empty and nothing is logged.
    if (!text) return;
    try {
        entries_ = decodePreferences(*text);
    } catch (const PreferenceFormatError& e) {
        // Set aside rather than overwritten by the next write, so that it can still be
        // looked at or mended by hand.
        const std::filesystem::path aside = file_.string() + ".corrupt";
        std::error_code ec;
        // An earlier .corrupt file is replaced by this rename, so just the latest one is kept.
        std::filesystem::rename(file_, aside, ec);
        Log::warning(
            "[PreferenceStore] Unreadable preference file " + file_.string() + " (" + e.what() +
            "), starting empty; " +
            (ec ? "could not set it aside: " + ec.message() : "kept as " + aside.string()));
    }
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    return findInt(key).value_or(defaultValue);
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    return findFloat(key).value_or(defaultValue);
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    if (auto value = findString(key)) return std::move(*value);
    return std::string(defaultValue);
}

std::optional<std::int32_t> PreferenceStore::findInt(std::string_view key) const {
    return findOf<std::int32_t>(entries_, key);
}

std::optional<float> PreferenceStore::findFloat(std::string_view key) const {
    return findOf<float>(entries_, key);
}

std::optional<std::string> PreferenceStore::findString(std::string_view key) const {
    return findOf<std::string>(entries_, key);
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return entries_.contains(key);
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
    put(key, value);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    put(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string value) {
    put(key, std::move(value));
}

void PreferenceStore::deleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    PreferenceEntries next = entries_;
    // Erased by key, because the iterator belongs to entries_ and not to the copy.
    next.erase(it->first);
    commit(std::move(next));
}

void PreferenceStore::deleteAll() {
    if (entries_.empty()) return;
    commit({});
}

// Works on a copy of the map, so that entries_ is untouched if commit throws. Setting a value
// equal to the present one still causes a write.
void PreferenceStore::put(std::string_view key, PreferenceValue value) {
    PreferenceEntries next = entries_;
    next.insert_or_assign(std::string(key), std::move(value));
    commit(std::move(next));
}

void PreferenceStore::commit(PreferenceEntries next) {
    if (work_) {
        // Refused here, as a write at once refuses it: what the file could not hold.
        std::string content;
        try {
            // Encoded here and not on the worker, which then needs only the finished text and
            // never reads entries_ while it changes. A failure leaves both the map and the waiting
            // text as they were.
            content = encodePreferences(next);
        } catch (const std::exception& e) {
            Log::error(std::string("[PreferenceStore] Could not write preferences: ") + e.what());
            throw PreferenceStoreError();
        }
        entries_ = std::move(next);
        // Replaces text that is still waiting. Each text holds the whole map, so nothing is lost:
        // if A is being written while B and then C are set, the file goes from A straight to C,
        // which includes B.
        pending_ = std::move(content);
        writeBehind();
        return;
    }
    // If this throws, entries_ has not been assigned yet and still holds the previous values.
    if (write(next)) {
        entries_ = std::move(next);
        return;
    }
    // The game plays on with the value; it reaches the file once there is room.
    entries_ = std::move(next);
}

bool PreferenceStore::retryWrite() {
    // Any write under way must end first, or it could replace the file after the direct write
    // below and bring back older values.
    flush();
    if (!unsaved_ && !behind_) return true;
    // Writes on the calling thread even when a worker is set, and can throw PreferenceStoreError
    // for failures other than a full storage.
    if (!write(entries_)) return false;
    behind_ = false;
    pending_.reset();  // written with the rest
    return true;
}

void PreferenceStore::writeInBackground(BackgroundWork* work) {
    if (work == work_) return;
    // Has to run while work_ still points to the old worker, since job_ was issued by it.
    flush();
    work_ = work;
}

void PreferenceStore::flush() {
    // Loops because a successful outcome may start another write under a new job_. A failed one
    // starts none, so the loop ends there with the newer text still waiting.
    while (work_ && writing_)
        work_->finish(job_);  // delivers now, and may hand on what changed meanwhile
}

void PreferenceStore::writeBehind() {
    // With a write under way the text stays in pending_, and writtenBehind picks it up after a
    // success.
    if (writing_ || !pending_) return;
    writing_ = true;
    std::string content = std::move(*pending_);
    // Moving from the string leaves the optional engaged, so without the reset the same write
    // would seem to be waiting again.
    pending_.reset();
    job_ = work_->run<WriteOutcome>(
        [file = file_, content = std::move(content), fs = fs_] {
            try {
                replaceFileAtomically(file, content, *fs);
                return WriteOutcome{};
            } catch (const FileError& e) {
                return WriteOutcome{e.what(), e.code()};
            } catch (const std::exception& e) {
                return WriteOutcome{e.what(), 0};
            }
        },
        [this](WriteOutcome outcome) { writtenBehind(outcome); });
}

void PreferenceStore::writtenBehind(const WriteOutcome& outcome) {
    // Cleared first, as writeBehind below does nothing while it is set.
    writing_ = false;
    if (outcome.error.empty()) {
        if (unsaved_) Log::info("[PreferenceStore] Preferences written again after a full storage");
        unsaved_ = behind_ = false;
        ++writes_;
    } else if (outcome.code == ENOSPC || outcome.code == EDQUOT) {
        // Warns just on the first failure of a full spell, not on every change made while the
        // storage stays full.
        if (!unsaved_)
            Log::warning(std::string("[PreferenceStore] Storage full, keeping preferences in "
                                     "memory until they can be written: ") +
                         outcome.error);
        unsaved_ = true;
    } else {
        Log::error(std::string("[PreferenceStore] Could not write preferences, keeping them in "
                               "memory: ") +
                   outcome.error);
        behind_ = true;
    }
    // Newer values went on meanwhile; after a failure they wait for the next change or retry.
    if (outcome.error.empty()) writeBehind();
}

bool PreferenceStore::write(const PreferenceEntries& entries) {
    try {
        // Encoding finishes before the file system is touched, so values that cannot be encoded
        // leave the file alone; that error reaches the second handler, as it is no FileError.
        replaceFileAtomically(file_, encodePreferences(entries), *fs_);
    } catch (const FileError& e) {
        if (e.code() == ENOSPC || e.code() == EDQUOT) {
            if (!unsaved_)
                Log::warning(std::string("[PreferenceStore] Storage full, keeping preferences in "
                                         "memory until they can be written: ") +
                             e.what());
            unsaved_ = true;
            // Tells the caller to keep the values in memory, whereas the throws below make commit
            // drop the change.
            return false;
        }
        Log::error(std::string("[PreferenceStore] Could not write preferences: ") + e.what());
        throw PreferenceStoreError();
    } catch (const std::exception& e) {
        Log::error(std::string("[PreferenceStore] Could not write preferences: ") + e.what());
        throw PreferenceStoreError();
    }
    if (unsaved_) Log::info("[PreferenceStore] Preferences written again after a full storage");
    unsaved_ = false;
    ++writes_;
    return true;
}

}  // namespace platform::prefs
