/*
 * Drives the preference store against real directories: a test writes through one store and then
 * often opens a second on the same directory, so that what it checks comes from the file and not
 * from memory. Write failures come from arranged file states, from a small file system filled to
 * the brim, and from a recording FileSystem that makes one named call fail. The tests that write
 * behind hold the background workers, to see what the store answers before its file exists, then
 * let them go and flush before reading the file.
 */
#include "platform/prefs/preference_store.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/engine/background_work.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/engine/testing/small_filesystem.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/prefs/child_process.h"

namespace platform::prefs {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode keeps the bytes exact for comparison. A missing file gives an empty string, just as
// an empty file does.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, so it is flushed and closed when the statement ends and a store
// opened on the next line finds the whole text.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Every name in `dir`, to see that no temporary file is left behind.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename());
    // A directory iterator gives names in no set order; sorting lets tests compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

using platform::testing::ScopedUserDir;
using platform::testing::UserDir;

// GoogleTest builds a new fixture for each test, so no test finds another's preference file.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    fs::path file() const { return dir_ / PreferenceStore::kFileName; }

    platform::testing::TempDir temp_{"prefs-test"};
    // Must stay below temp_: members are initialised in the order they are declared, and this one
    // reads temp_.
    const fs::path dir_ = temp_.path();
};

TEST_F(PreferenceStoreTest, KindsAreSeparateAndOneValuePerKey) {
    PreferenceStore store{dir_};
    store.setInt("a", 1);
    // The fallbacks differ from the stored value, so getting one back shows that the key holds
    // nothing of that kind.
    EXPECT_EQ(store.getInt("a", 9), 1);
    EXPECT_EQ(store.getFloat("a", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("a", "none"), "none");
    EXPECT_EQ(store.findString("a"), std::nullopt);

    // The string takes the place of the int under the same key, so getInt falls back to 9 from
    // here on.
    store.setString("a", "text");
    EXPECT_EQ(store.getInt("a", 9), 9);
    EXPECT_EQ(store.getString("a"), "text");
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("b"));
}

TEST_F(PreferenceStoreTest, AFreshStoreReadsWhatWasWritten) {
    {
        PreferenceStore store{dir_};
        store.setInt("runs", -7);
        store.setFloat("volume", 0.75f);
        // Key and value carry a newline, quotes, a backslash and non-ASCII text, which the file
        // must escape or encode and give back unchanged.
        store.setString("line\n\"key\"", "値\n\"quoted\"\\");
        store.setString("gone", "x");
        store.deleteKey("gone");
    }
    PreferenceStore again{dir_};
    EXPECT_EQ(again.findInt("runs"), -7);
    EXPECT_EQ(again.findFloat("volume"), 0.75f);
    EXPECT_EQ(again.findString("line\n\"key\""), "値\n\"quoted\"\\");
    EXPECT_FALSE(again.hasKey("gone"));
}

TEST_F(PreferenceStoreTest, DeletingCountsAsAWriteOnlyWhenSomethingGoes) {
    PreferenceStore store{dir_};
    // Neither call finds anything to remove, so nothing is counted and no file is created.
    store.deleteKey("missing");
    store.deleteAll();
    EXPECT_EQ(store.writeCount(), 0u);
    EXPECT_FALSE(fs::exists(file()));

    store.setInt("a", 1);
    store.setInt("b", 2);
    store.deleteAll();
    // Two sets and one deleteAll make 3: clearing both keys is a single write.
    EXPECT_EQ(store.writeCount(), 3u);
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(PreferenceStore{dir_}.hasKey("b"));
}

TEST_F(PreferenceStoreTest, TheFileIsOwnerOnlyWhateverTheUmask) {
    // Mask 0 strips nothing, while 0277 would cut a requested 0600 down to 0400. Getting 0600
    // under both means the mode does not depend on the umask.
    for (const mode_t mask : {mode_t{0}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        // The umask belongs to the whole process, so it is put back before the first ASSERT, which
        // could leave the test early.
        const mode_t previous = ::umask(mask);
        PreferenceStore store{dir_};
        store.setString("SessionId", "secret");
        ::umask(previous);

        struct stat info {};
        ASSERT_EQ(::stat(file().c_str(), &info), 0);
        // The mask drops the file type but keeps setuid, setgid and sticky, so those must be clear
        // as well.
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_THAT(namesIn(dir_), ::testing::ElementsAre("preferences.json"));
    }
}

// The child half of ValuesSurviveARestart: only runs when started by it.
TEST(PreferenceStoreRestart, ChildWritesThroughTheSharedStore) {
    // Without the variable an ordinary run of the suite would write into the data directory in use
    // at that moment.
    if (!std::getenv("PALLIX_PREFS_TEST_CHILD")) GTEST_SKIP() << "runs as a child process only";
    PreferenceStore& store = PreferenceStore::shared();
    store.setInt("runs", 41);
    // 0.1f has no exact binary form, so its text in the file needs enough digits to give the same
    // float back.
    store.setFloat("volume", 0.1f);
    store.setString("SessionId", "séance\n\"1\"");
}

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
    // A skipped test also ends its process with success, so the value checks below are what show
    // that the child really wrote.
    ASSERT_EQ(testing::runTestInChild(
                  "PreferenceStoreRestart.ChildWritesThroughTheSharedStore",
                  {{"PALLIX_DATA_DIR", dir_.string()}, {"PALLIX_PREFS_TEST_CHILD", "1"}}),
              0);
    PreferenceStore store{dir_};
    EXPECT_EQ(store.findInt("runs"), 41);
    EXPECT_EQ(store.findFloat("volume"), 0.1f);
    EXPECT_EQ(store.findString("SessionId"), "séance\n\"1\"");
}

TEST_F(PreferenceStoreTest, SharedStoreFollowsTheDataDirectory) {
    const fs::path other = dir_ / "other";
    {
        // The override lasts until the closing brace. shared() is called anew in each scope, as
        // the directory behind it changes between them.
        ScopedUserDir data{UserDir::Data, dir_};
        PreferenceStore::shared().setInt("where", 1);
    }
    {
        ScopedUserDir data{UserDir::Data, other};
        // A value set under the first directory must not be carried over into the second.
        EXPECT_FALSE(PreferenceStore::shared().hasKey("where"));
        EXPECT_EQ(PreferenceStore::shared().filePath(), other / "preferences.json");
    }
    ScopedUserDir data{UserDir::Data, dir_};
    EXPECT_EQ(PreferenceStore::shared().findInt("where"), 1);
}

TEST_F(PreferenceStoreTest, ATornFileReadsAsEmptyIsKeptAsideAndIsReplacedByAGoodOne) {
    {
        PreferenceStore store{dir_};
        store.setString("SessionId", "abc");
        store.setInt("runs", 3);
    }
    const std::string whole = fileText(file());
    // The cuts leave nothing, one byte, half the text, and all but the last byte, which is the
    // damage closest to a good file.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(size);
        const std::string torn = whole.substr(0, size);
        writeText(file(), torn);

        // Capturing starts before the store opens, so that a warning given while opening is
        // counted too.
        LogCapture log;
        PreferenceStore store{dir_};
        EXPECT_FALSE(store.hasKey("SessionId"));
        EXPECT_FALSE(store.hasKey("runs"));
        // Two lookups on the damaged file still give a single warning.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_THAT(log.lines()[0].text,
                    ::testing::StartsWith("[PreferenceStore] Unreadable preference file"));
        // The copy holds the torn bytes unchanged. Each pass expects its own text here, so a later
        // copy must replace an earlier one.
        EXPECT_EQ(fileText(dir_ / "preferences.json.corrupt"), torn);

        store.setInt("runs", 4);
        EXPECT_EQ(PreferenceStore{dir_}.findInt("runs"), 4);
        EXPECT_NO_THROW(decodePreferences(fileText(file())));
        writeText(file(), whole);
    }
}

// A writer killed between creating its temporary file and renaming it leaves the file behind;
// the next store to open sweeps those, and only those.
TEST_F(PreferenceStoreTest, OpeningSweepsTheTemporariesOfKilledWritesAndNothingElse) {
    // This store is gone at the end of the statement, with its file already written for the next
    // line to read.
    PreferenceStore{dir_}.setString("SessionId", "abc");
    const std::string live = fileText(file());
    for (const char* left : {"preferences.json.tmp-AB12cd", "preferences.json.tmp-zz9900"})
        writeText(dir_ / left, "{\"SessionId\": {\"kind\": \"str");  // cut off mid-write
    // Kept in byte order, because the list is compared whole with the sorted result of namesIn; a
    // new name has to go in at its sorted place.
    const std::vector<std::string> kept = {
        "other.json.tmp-AB12cd",         // another file's
        "preferences.json",              // the live file
        "preferences.json.corrupt",      // set aside for a person to look at
        "preferences.json.tmp-AB12c",    // not the pattern: five characters
        "preferences.json.tmp-AB12cde",  // seven
        "preferences.json.tmp-AB_2cd",   // a character mkostemp never uses
        "preferences.json.tmp-dir000",   // a directory
    };
    // The live file is passed over so that it keeps its real contents, which are compared after
    // the sweep.
    for (const std::string& name : kept)
        if (name == "preferences.json.tmp-dir000")
            fs::create_directory(dir_ / name);
        else if (name != "preferences.json")
            writeText(dir_ / name, "x");

    PreferenceStore store{dir_};
    EXPECT_EQ(namesIn(dir_), kept);
    EXPECT_EQ(fileText(file()), live);
    EXPECT_EQ(store.getString("SessionId", ""), "abc");
}

// Ways to make the next write fail; each leaves the directory as the failure found it.
struct WriteFailure {
    const char* name;
    // Runs after one good write, so there is a file to remove, replace or measure.
    std::function<void(const fs::path& dir, const fs::path& file)> arrange;
    // Needed only where arrange changes something for the whole process; the test itself clears
    // the directory.
    std::function<void()> undo = [] {};
};

std::vector<WriteFailure> writeFailures() {
    return {
        {"the file's path is a directory",
         [](const fs::path&, const fs::path& file) {
             // The file has to go first, since a directory cannot be created over it. Renaming a
             // regular file onto a directory then fails.
             fs::remove(file);
             fs::create_directory(file);
         }},
        {"the directory is gone",
         [](const fs::path& dir, const fs::path&) { fs::remove_all(dir); }},
        // Works for root too, unlike a read-only directory: the new file cannot grow past
        // the old one's size.
        {"the disk takes no more bytes",
         [](const fs::path&, const fs::path& file) {
             // Writing past the limit raises SIGXFSZ, which ends the process by default. When it
             // is ignored, the write fails with an error instead.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // Only the soft limit is lowered, since an ordinary process may raise that again up
             // to the hard limit. The value written next has 31 characters against the 3 of "old",
             // so its file must cross the limit.
             limit.rlim_cur = fs::file_size(file);
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         [] {
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // The limit is lifted before the signal gets its default action back, so no write in
             // between can end the process.
             limit.rlim_cur = limit.rlim_max;
             ::setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
}

TEST_F(PreferenceStoreTest, AFailedWriteRaisesTheStoreErrorAndChangesNothing) {
    for (const WriteFailure& failure : writeFailures()) {
        SCOPED_TRACE(failure.name);
        // Each pass ends by removing the directory, so the next one has to create it again.
        fs::create_directories(dir_);
        PreferenceStore store{dir_};
        store.setString("SessionId", "old");
        failure.arrange(dir_, file());
        // Looked up after arrange, because two of the three cases leave no regular file whose
        // contents could be compared.
        const bool hadFile = fs::is_regular_file(file());
        const std::string before = hadFile ? fileText(file()) : "";

        LogCapture log;
        try {
            store.setString("SessionId", "a longer value than the old one");
            // ADD_FAILURE notes the failure without leaving the function, so undo still runs and
            // the process gets its file size limit back.
            ADD_FAILURE() << "the write did not fail";
        } catch (const PreferenceStoreError& e) {
            EXPECT_STREQ(e.what(), "Could not store preference value");
        }
        // Comes before the checks, as a lowered size limit would also hold for anything else this
        // process writes to a file.
        failure.undo();
        EXPECT_TRUE(log.containsPrefix("[PreferenceStore] Could not write preferences: "));
        // The refused value must not stay in memory either: a caller that catches the error still
        // reads what the file held.
        EXPECT_EQ(store.findString("SessionId"), "old");
        if (hadFile) {
            EXPECT_EQ(fileText(file()), before);
            EXPECT_THAT(namesIn(dir_), ::testing::ElementsAre("preferences.json"));
        }
        fs::remove_all(dir_);
    }
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsLeftAlone) {
    // With a directory in the file's place the read itself fails. Unlike torn text, this must be
    // neither set aside nor replaced.
    fs::create_directory(file());
    LogCapture log;
    PreferenceStore store{dir_};
    EXPECT_FALSE(store.hasKey("anything"));
    EXPECT_TRUE(log.containsPrefix("[PreferenceStore] Could not read preferences"));
    EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(PreferenceStoreTest, TextThatIsNoUtf8IsRefusedNotMangled) {
    PreferenceStore store{dir_};
    store.setString("name", "kept");
    LogCapture log;
    // The byte 0xff occurs nowhere in UTF-8, and 0xc3 opens a two-byte sequence that is cut short
    // here. Values and keys are both checked.
    EXPECT_THROW(store.setString("name", "bad\xff"), PreferenceStoreError);
    EXPECT_THROW(store.setInt("bad\xc3", 1), PreferenceStoreError);
    EXPECT_EQ(PreferenceStore{dir_}.findString("name"), "kept");
    EXPECT_EQ(store.findString("name"), "kept");
}

// A full device storage stops nothing: the store plays on with the values in memory, says so
// once, and writes them all when there is room again.
TEST(PreferenceStoreOnAFullStorage, KeepsValuesInMemoryAndWritesThemOnceThereIsRoom) {
    // 64 * 1024 is 65536 bytes, little enough to fill quickly. Where such a file system cannot be
    // had, the test is skipped.
    platform::testing::SmallFilesystem small(64 * 1024);
    if (!small.available()) GTEST_SKIP() << small.whyNot();
    const fs::path dir = small.path();
    PreferenceStore store{dir};
    // Written while there is room, so that an older file exists which the failed writes must leave
    // whole.
    store.setString("SessionId", "old");
    small.fill();

    LogCapture log;
    // Lack of space raises nothing, unlike the failures that end in PreferenceStoreError: the new
    // value is kept and storageFull reports the state.
    EXPECT_NO_THROW(store.setString("SessionId", "new"));
    EXPECT_NO_THROW(store.setInt("runs", 2));
    EXPECT_TRUE(store.storageFull());
    EXPECT_EQ(store.findString("SessionId"), "new");
    EXPECT_EQ(store.findInt("runs"), 2);
    EXPECT_EQ(PreferenceStore{dir}.findString("SessionId"), "old");  // the file as it was
    // With the storage still full the retry reports false. It must not warn again: two changes and
    // this retry give one line in all.
    EXPECT_FALSE(store.retryWrite());
    std::size_t warnings = 0;
    for (const auto& line : log.lines())
        if (line.text.starts_with("[PreferenceStore] Storage full")) ++warnings;
    EXPECT_EQ(warnings, 1u);
    EXPECT_FALSE(log.containsPrefix("[PreferenceStore] Could not write"));

    small.makeRoom();
    EXPECT_TRUE(store.retryWrite());
    EXPECT_FALSE(store.storageFull());
    const PreferenceStore reread{dir};
    // Both changes made while the storage was full arrive together through the one retry.
    EXPECT_EQ(reread.findString("SessionId"), "new");
    EXPECT_EQ(reread.findInt("runs"), 2);
    EXPECT_THAT(namesIn(dir), ::testing::ElementsAre("preferences.json"));
}

// Writing behind, as the running app does: a change is read at once, no call waits for the
// disk, and the file ends with the newest values, written one after another.
class PreferenceStoreBehindTest : public PreferenceStoreTest {
  protected:
    // The order matters: the engine takes the clock, and work_ refers to a service that the engine
    // owns.
    ManualClock clock_;
    Engine engine_{clock_};
    BackgroundWork& work_ = engine_.service<BackgroundWork>();
};

TEST_F(PreferenceStoreBehindTest, ChangesAreReadAtOnceAndTheFileGetsTheNewestInOrder) {
    // Being local to the test, the store is destroyed before the fixture's engine, whose service
    // it is given a pointer to.
    PreferenceStore store{dir_};
    store.writeInBackground(&work_);
    work_.holdWorkers(true);  // as if the disk were slow: nothing is written yet
    store.setString("SessionId", "first");
    store.setInt("runs", 1);
    store.setString("SessionId", "newest");
    EXPECT_EQ(store.findString("SessionId"), "newest");
    EXPECT_EQ(store.findInt("runs"), 1);
    EXPECT_FALSE(fs::exists(file()));
    // Writes are counted when they are done, not when a change is made, so three changes still
    // show 0.
    EXPECT_EQ(store.writeCount(), 0u);

    LogCapture log;
    // Bad text is refused in the call itself even when the write would come later, as a background
    // write has no caller to throw to.
    EXPECT_THROW(store.setString("SessionId", "bad\xff"), PreferenceStoreError);
    EXPECT_EQ(store.findString("SessionId"), "newest");

    // The workers must be let go before flush, since no write can finish while they are held.
    work_.holdWorkers(false);
    store.flush();
    // The first change's write, then one for everything that came while it ran.
    EXPECT_EQ(store.writeCount(), 2u);
    const PreferenceStore reread{dir_};
    EXPECT_EQ(reread.findString("SessionId"), "newest");
    EXPECT_EQ(reread.findInt("runs"), 1);
    EXPECT_THAT(namesIn(dir_), ::testing::ElementsAre("preferences.json"));

    // Back to writing at once: a change is in the file when the call returns.
    store.writeInBackground(nullptr);
    store.setInt("runs", 2);
    EXPECT_EQ(PreferenceStore{dir_}.findInt("runs"), 2);
}

TEST(PreferenceStoreBehindOnAFullStorage, KeepsValuesInMemorySaysSoAndWritesThemWhenThereIsRoom) {
    platform::testing::SmallFilesystem small(64 * 1024);
    if (!small.available()) GTEST_SKIP() << small.whyNot();
    ManualClock clock;
    Engine engine{clock};
    const fs::path dir = small.path();
    PreferenceStore store{dir};
    // Still written at once, so "old" is on the disk before the storage fills.
    store.setString("SessionId", "old");
    store.writeInBackground(&engine.service<BackgroundWork>());
    small.fill();

    LogCapture log;
    EXPECT_NO_THROW(store.setString("SessionId", "new"));
    // Only after the flush is the outcome of the background write known; the set call has long
    // returned.
    store.flush();
    EXPECT_TRUE(store.storageFull());
    EXPECT_EQ(store.findString("SessionId"), "new");
    EXPECT_EQ(PreferenceStore{dir}.findString("SessionId"), "old");
    EXPECT_TRUE(log.containsPrefix("[PreferenceStore] Storage full"));
    EXPECT_FALSE(log.containsPrefix("[PreferenceStore] Could not write"));

    small.makeRoom();
    // The next store reads the file without a flush in between, so the retry must have finished
    // writing when it returns true.
    EXPECT_TRUE(store.retryWrite());
    EXPECT_FALSE(store.storageFull());
    EXPECT_EQ(PreferenceStore{dir}.findString("SessionId"), "new");
    store.writeInBackground(nullptr);
}

// The file-system calls of a store, as they were made: which call, on what.
class RecordingFileSystem : public FileSystem {
  public:
    // Successful calls are recorded under their plain name and the failing one with " (fails)"
    // added, so a test can compare the whole sequence.
    std::vector<std::string> calls;
    // A call to fail (its name, as recorded), and the errno it fails with.
    std::string failing;
    int failWith = 0;

    // The real call comes first, because it yields the descriptor that later calls are named by.
    // The system reuses descriptor numbers, so each open sets the name anew.
    int createTemporary(std::string& pathTemplate) override {
        const int fd = FileSystem::createTemporary(pathTemplate);
        names_[fd] = "temporary";
        return record("create temporary", fd);
    }
    int setOwnerOnly(int fd) override {
        // The real call has already run when record decides to report failure, as arguments are
        // evaluated first. Only write is stopped before it does anything.
        return record("fchmod " + names_[fd], FileSystem::setOwnerOnly(fd));
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        const std::string call = "write " + names_[fd];
        if (call == failing) return fail(call);
        // Repeated writes to the same file are noted once, so the expected list does not depend on
        // how many pieces the data goes out in.
        if (calls.empty() || calls.back() != call) calls.push_back(call);
        return FileSystem::write(fd, data, size);
    }
    int fsync(int fd) override { return record("fsync " + names_[fd], FileSystem::fsync(fd)); }
    int close(int fd) override { return record("close " + names_[fd], FileSystem::close(fd)); }
    int rename(const std::string& from, const std::string& to) override {
        // The temporary's name ends in random characters, so it is recorded under a fixed word
        // that tests can match.
        const bool fromTemporary = from.find(".tmp-") != std::string::npos;
        return record(std::string("rename ") + (fromTemporary ? "temporary" : from) + " over " +
                          fs::path(to).filename().string(),
                      FileSystem::rename(from, to));
    }
    int unlink(const std::string& path) override {
        return record(
            "unlink " + std::string(path.find(".tmp-") != std::string::npos ? "temporary" : path),
            FileSystem::unlink(path));
    }
    int openDirectory(const std::string& path) override {
        const int fd = FileSystem::openDirectory(path);
        names_[fd] = "directory";
        return record("open directory", fd);
    }

  private:
    template <class Result>
    Result record(const std::string& call, Result result) {
        if (call == failing) return fail(call);
        calls.push_back(call);
        return result;
    }
    int fail(const std::string& call) {
        calls.push_back(call + " (fails)");
        // Set last, because growing the list above may itself change errno before the store reads
        // it.
        errno = failWith;
        return -1;
    }
    std::map<int, std::string> names_;
};

TEST_F(PreferenceStoreTest, AWriteIsFlushedBeforeItsRenameAndTheDirectoryAfter) {
    RecordingFileSystem recorder;
    // The store works through this very object, so the recorder is declared first and outlives it.
    PreferenceStore store{dir_, recorder};
    store.setString("SessionId", "abc");
    // Syncing the data before the rename keeps a crash from leaving the live name on half-written
    // contents; syncing the directory afterwards makes the rename itself last. The mode is set
    // before any bytes go in.
    EXPECT_THAT(recorder.calls,
                ::testing::ElementsAre("create temporary", "fchmod temporary", "write temporary",
                                       "fsync temporary", "close temporary",
                                       "rename temporary over preferences.json", "open directory",
                                       "fsync directory", "close directory"));
    EXPECT_EQ(PreferenceStore{dir_}.findString("SessionId"), "abc");
}

TEST_F(PreferenceStoreTest, AWriteThatCannotBeFlushedRenamesNothingAndLeavesNoTemporary) {
    struct Case {
        const char* failing;
        int error;
        bool kept;  // in memory, for a full storage; else refused
    };
    // ENOSPC counts as a full storage whether it shows at the write or only at the sync, and the
    // value is kept. EIO at the same sync is refused.
    for (const Case& c :
         {Case{"fsync temporary", EIO, false}, Case{"write temporary", ENOSPC, true},
          Case{"fsync temporary", ENOSPC, true}}) {
        SCOPED_TRACE(std::string(c.failing) + " " + std::strerror(c.error));
        // Written through a store without the recorder, so its calls do not mix with those checked
        // below.
        PreferenceStore{dir_}.setString("SessionId", "old");
        RecordingFileSystem recorder;
        PreferenceStore store{dir_, recorder};
        // Armed only once the store is open, so the failure hits the write under test.
        recorder.failing = c.failing;
        recorder.failWith = c.error;
        LogCapture log;
        if (c.kept)
            EXPECT_NO_THROW(store.setString("SessionId", "new"));
        else
            EXPECT_THROW(store.setString("SessionId", "new"), PreferenceStoreError);
        EXPECT_EQ(store.storageFull(), c.kept);
        EXPECT_EQ(store.findString("SessionId"), c.kept ? "new" : "old");
        EXPECT_THAT(recorder.calls, ::testing::Contains("unlink temporary"));
        EXPECT_THAT(recorder.calls,
                    ::testing::Not(::testing::Contains(::testing::StartsWith("rename"))));
        // Kept or refused, the new value has not reached the file; when kept it lives in memory
        // alone.
        EXPECT_EQ(PreferenceStore{dir_}.findString("SessionId"), "old");
        EXPECT_THAT(namesIn(dir_), ::testing::ElementsAre("preferences.json"));
    }
}

}  // namespace
}  // namespace platform::prefs
