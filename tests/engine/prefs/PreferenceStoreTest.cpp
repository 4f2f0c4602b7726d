/*
 * Checks PreferenceStore against real files in temporary folders: values and kinds read back, what
 * open() refuses, and what a failed write leaves behind. Most tests write through one store, close
 * it and open the file again, because reads from an open store can be answered from its cache and
 * prove nothing about the disk. A store holds its file exclusively, so each one has to be closed,
 * by scope, reset() or the end of a temporary's statement, before the next open. RawDatabase and
 * the byte helpers create files that the store itself would not write.
 */
#include "engine/prefs/PreferenceStore.h"

#include "RawDatabase.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <variant>

using engine::PreferenceStore;
using engine::PreferenceStoreError;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string rather
// than an error, which is why the callers first make sure it is readable.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the bytes
// are in the file when the function returns.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A real preference file large enough to span many pages.
void writeRealStore(const fs::path& file) {
    // The values alone come to 400 * 64 = 25600 bytes, more than six 4096-byte blocks, so the
    // cases that cut or overwrite the file hit real content. The store closes on return, which
    // leaves no journal beside the file.
    auto store = PreferenceStore::open(file);
    for (int i = 0; i < 400; ++i) store->setString("UnlockedVehicle" + std::to_string(i), std::string(64, 'v'));
}

// ---- Round trip ------------------------------------------------------------------------------

using StoredValue = std::variant<int, float, std::string>;

// The alternative held by `value` decides which setter and getter are used, so it also fixes the
// kind stored under the key.
struct RoundTripCase {
    const char* name;
    std::string key;
    StoredValue value;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// get_if returns null when the variant holds another type, so exactly one branch runs; the last
// one can use std::get because only the string is left.
void write(PreferenceStore& store, const std::string& key, const StoredValue& value) {
    if (auto* i = std::get_if<int>(&value)) {
        store.setInt(key, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        store.setFloat(key, *f);
    } else {
        store.setString(key, std::get<std::string>(value));
    }
}

// Floats compare by bit pattern (so -0 is not +0), NaN by being NaN.
void expectReadsBack(const PreferenceStore& store, const RoundTripCase& c) {
    if (auto* i = std::get_if<int>(&c.value)) {
        EXPECT_EQ(store.getInt(c.key), *i);
    } else if (auto* f = std::get_if<float>(&c.value)) {
        const auto read = store.getFloat(c.key);
        // Stops here if the key is absent, since *read below would dereference an empty optional.
        ASSERT_TRUE(read.has_value());
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(*read));
        } else {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*read), std::bit_cast<std::uint32_t>(*f)) << *read << " vs " << *f;
        }
    } else {
        EXPECT_EQ(store.getString(c.key), std::get<std::string>(c.value));
    }
    EXPECT_TRUE(store.hasKey(c.key));
}

class PreferenceStoreRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The first check reads from the store that wrote the value, the second from a fresh one that has
// just the file to go on. The inner scope closes the first store; without it the second open would
// be refused as in use.
TEST_P(PreferenceStoreRoundTrip, ReadsBackTheSameValueBeforeAndAfterReopening) {
    TempDirectory dir;
    const fs::path file = dir / "prefs.sqlite";
    {
        auto store = PreferenceStore::open(file);
        write(*store, GetParam().key, GetParam().value);
        expectReadsBack(*store, GetParam());
    }
    auto reopened = PreferenceStore::open(file);
    expectReadsBack(*reopened, GetParam());
}

// The values sit at the edges of their types or would suffer from a detour through text: 0.1f has
// no exact decimal short form, and "a\0b" is given its length of 3 because a plain literal would
// end at the NUL. Zero and the empty string must read back as values, not as absent.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, PreferenceStoreRoundTrip,
    ::testing::Values(
        RoundTripCase{"IntZero", "TotalCoins", 0},
        RoundTripCase{"IntNegative", "RateUsDialogCount", -2},
        RoundTripCase{"IntMin", "K", std::numeric_limits<int>::min()},
        RoundTripCase{"IntMax", "K", std::numeric_limits<int>::max()},
        RoundTripCase{"FloatNotExactInDecimal", "K", 0.1f},
        RoundTripCase{"FloatNegativeZero", "K", -0.0f},
        RoundTripCase{"FloatSmallestSubnormal", "K", std::numeric_limits<float>::denorm_min()},
        RoundTripCase{"FloatMax", "K", std::numeric_limits<float>::max()},
        RoundTripCase{"FloatNegativeInfinity", "K", -std::numeric_limits<float>::infinity()},
        RoundTripCase{"FloatNaN", "K", std::numeric_limits<float>::quiet_NaN()},
        RoundTripCase{"StringEmpty", "CodeSafe_Lock", std::string()},
        RoundTripCase{"StringUnicode", "SceneToLoad", std::string("Münzen · 硬币 · 🚙")},
        RoundTripCase{"StringWithNulByte", "K", std::string("a\0b", 3)},
        RoundTripCase{"StringLookingLikeSql", "K", std::string("'); DROP TABLE prefs; --")},
        RoundTripCase{"StringLong", "K", std::string(200000, 'x')},
        RoundTripCase{"KeyUnicode", "Ключ🔑", 7},
        RoundTripCase{"KeyEmpty", "", 7}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Kinds, overwrites, deletes --------------------------------------------------------------

TEST(PreferenceStore, KeyStoredAsAnotherKindReadsAbsentButIsPresent) {
    TempDirectory dir;
    const fs::path file = dir / "prefs.sqlite";
    {
        auto store = PreferenceStore::open(file);
        store->setInt("TotalCoins", 12);
        // No conversion between kinds: a getter for another kind reports the key as absent, while
        // hasKey() looks at the key alone.
        EXPECT_EQ(store->getFloat("TotalCoins"), std::nullopt);
        EXPECT_EQ(store->getString("TotalCoins"), std::nullopt);
        EXPECT_TRUE(store->hasKey("TotalCoins"));

        store->setString("TotalCoins", "12");  // the latest write decides the kind
        EXPECT_EQ(store->getInt("TotalCoins"), std::nullopt);
        EXPECT_EQ(store->getString("TotalCoins"), "12");
    }
    auto reopened = PreferenceStore::open(file);
    // Repeated after reopening because the change of kind has to be in the file as well, not just
    // in the first store's memory.
    EXPECT_EQ(reopened->getInt("TotalCoins"), std::nullopt);
    EXPECT_EQ(reopened->getString("TotalCoins"), "12");
}

// Three stores in turn use the same file. Each checks what its predecessor left, so an overwrite,
// a single delete and deleteAll() are all confirmed from disk.
TEST(PreferenceStore, OverwritesAndDeletesPersistAcrossReopening) {
    TempDirectory dir;
    const fs::path file = dir / "prefs.sqlite";
    {
        auto store = PreferenceStore::open(file);
        store->setInt("TotalCoins", 10);
        store->setInt("SelectedLevel", 3);
        store->setFloat("Volume", 0.5f);
        store->setInt("TotalCoins", 25);
        store->deleteKey("SelectedLevel");
        // Deleting a key that was never written is not an error; a throw here would fail the test.
        store->deleteKey("NeverWritten");
        EXPECT_FALSE(store->hasKey("SelectedLevel"));
    }
    {
        auto store = PreferenceStore::open(file);
        EXPECT_EQ(store->getInt("TotalCoins"), 25);
        EXPECT_FALSE(store->hasKey("SelectedLevel"));
        EXPECT_EQ(store->getFloat("Volume"), 0.5f);
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("TotalCoins"));
        store->setInt("FreeMode", 1);  // still writable after deleting everything
    }
    auto store = PreferenceStore::open(file);
    EXPECT_FALSE(store->hasKey("TotalCoins"));
    EXPECT_FALSE(store->hasKey("Volume"));
    EXPECT_EQ(store->getInt("FreeMode"), 1);
}

// A row this build cannot read (a newer kind, or a hand-edited file) is there for hasKey() but never
// read as a value, and a write replaces it.
TEST(PreferenceStore, RowOfUnknownKindIsPresentButUnreadable) {
    TempDirectory dir;
    const fs::path file = dir / "prefs.sqlite";
    // Creates the file with its table and closes it at once, as the raw connection below needs
    // both the table and a file nobody holds.
    PreferenceStore::open(file).reset();
    {
        RawDatabase raw(file);
        // Three ways to be unreadable: kind 9 is not known, 4294967296 is 2^32 and does not fit an
        // int (cutting it to 32 bits would give 0), and 'seven' is text under the integer kind 1.
        raw.exec("INSERT INTO prefs VALUES('Future', 9, x'00ff'), ('Wide', 1, 4294967296), ('Mixed', 1, 'seven')");
    }
    auto store = PreferenceStore::open(file);
    for (const char* key : {"Future", "Wide", "Mixed"}) {
        EXPECT_TRUE(store->hasKey(key)) << key;
        EXPECT_EQ(store->getInt(key), std::nullopt) << key;
        EXPECT_EQ(store->getFloat(key), std::nullopt) << key;
        EXPECT_EQ(store->getString(key), std::nullopt) << key;
    }
    // An unreadable row does not block its key; after the write it is an ordinary integer.
    store->setInt("Future", 4);
    EXPECT_EQ(store->getInt("Future"), 4);
}

// ---- Opening -----------------------------------------------------------------------------------

TEST(PreferenceStore, CreatesMissingFoldersAndTreatsAnEmptyFileAsANewStore) {
    TempDirectory dir;
    const fs::path nested = dir / "a" / "b" / "prefs.sqlite";
    // The temporary store lives until the end of the statement, so the file is free again when the
    // next line opens it.
    PreferenceStore::open(nested)->setInt("TotalCoins", 1);
    EXPECT_EQ(PreferenceStore::open(nested)->getInt("TotalCoins"), 1);

    const fs::path empty = dir / "empty.sqlite";
    // Zero bytes count as a new store. The NulFilled case further down shows the contrast: a file
    // that has a size but holds only zeros is refused.
    writeBytes(empty, "");
    PreferenceStore::open(empty)->setInt("TotalCoins", 2);
    EXPECT_EQ(PreferenceStore::open(empty)->getInt("TotalCoins"), 2);
}

// One way a path can be unusable. `prepare` builds the situation inside the test's own temporary
// folder, and the shared test body then opens the path it returns.
struct UnusableFileCase {
    const char* name;
    std::function<fs::path(const TempDirectory&)> prepare;  // returns the path to open
    const char* problem;                                     // part of the expected message
    bool needsNonRoot = false;                               // root ignores file permissions
};

void PrintTo(const UnusableFileCase& c, std::ostream* os) { *os << c.name; }

class PreferenceStoreUnusableFile : public ::testing::TestWithParam<UnusableFileCase> {};

// Opening must throw an error that carries the path and the reason, and must not alter the file. A
// refused file may still hold the player's data, so repairing or recreating it would destroy what
// could be recovered.
TEST_P(PreferenceStoreUnusableFile, IsReportedWithItsPathAndLeftUntouched) {
    if (GetParam().needsNonRoot && geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDirectory dir;
    const fs::path file = GetParam().prepare(dir);
    // Decided before the open, since some cases return a directory or a path where nothing exists,
    // and there are no bytes to compare for those.
    const bool isFile = fs::is_regular_file(file);
    std::string before;
    if (isFile) {
        const fs::perms original = fs::status(file).permissions();
        // Read permission is added for a moment so that even the case with no permissions can be
        // recorded; the original ones go back before open(), which must meet the file as prepared.
        fs::permissions(file, fs::perms::owner_read, fs::perm_options::add);
        before = readBytes(file);
        fs::permissions(file, original);
    }

    try {
        PreferenceStore::open(file);
        // FAIL() returns from the test, so the byte comparison below is reached only after a
        // refusal.
        FAIL() << "opened an unusable preference file";
    } catch (const PreferenceStoreError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().problem));
    }
    if (isFile) {
        // Needed again for the unreadable case; otherwise readBytes would return an empty string
        // and the comparison would fail for the wrong reason.
        fs::permissions(file, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(readBytes(file), before) << "the unusable file was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, PreferenceStoreUnusableFile,
    ::testing::Values(
        UnusableFileCase{"ForeignBytes",
                         [](const TempDirectory& d) {
                             // The length exceeds a database header, so the refusal comes from the
                             // content and not from the file being short.
                             writeBytes(d / "prefs.sqlite", std::string(3000, 'G') + "not a database");
                             return d / "prefs.sqlite";
                         },
                         "not a usable database"},
        UnusableFileCase{"NulFilled",
                         [](const TempDirectory& d) {
                             writeBytes(d / "prefs.sqlite", std::string(8192, '\0'));
                             return d / "prefs.sqlite";
                         },
                         "not a usable database"},
        UnusableFileCase{"FlippedHeader",
                         [](const TempDirectory& d) {
                             writeRealStore(d / "prefs.sqlite");
                             std::string bytes = readBytes(d / "prefs.sqlite");
                             // Byte 3 counts from zero and is the 'i' (0x69); flipping bit 0x20
                             // makes it 'I' (0x49). One changed letter in the signature is enough
                             // for the file to be refused, although all its pages are intact.
                             bytes[3] = static_cast<char>(bytes[3] ^ 0x20); // "SQLite format 3" -> "SQlite ..."
                             writeBytes(d / "prefs.sqlite", bytes);
                             return d / "prefs.sqlite";
                         },
                         "not a usable database"},
        UnusableFileCase{"TextFile",
                         [](const TempDirectory& d) {
                             writeBytes(d / "prefs.sqlite", "TotalCoins = 120\nSelectedLevel = 3\n");
                             return d / "prefs.sqlite";
                         },
                         "not a usable database"},
        UnusableFileCase{"TruncatedDatabase",
                         [](const TempDirectory& d) {
                             writeRealStore(d / "prefs.sqlite");
                             const std::string whole = readBytes(d / "prefs.sqlite");
                             // The header survives and looks right, but the file is now shorter
                             // than the pages it describes, so checking the signature alone would
                             // not catch this.
                             writeBytes(d / "prefs.sqlite", whole.substr(0, whole.size() / 2));
                             return d / "prefs.sqlite";
                         },
                         "not a usable database"},
        UnusableFileCase{"DatabaseWithScrambledPage",
                         [](const TempDirectory& d) {
                             writeRealStore(d / "prefs.sqlite");
                             std::string bytes = readBytes(d / "prefs.sqlite");
                             // Overwrites the third 4096-byte block, offsets 8192 to 12287, with a
                             // repeating pattern. The header in the first block stays valid, so
                             // the damage shows only when the contents are examined.
                             for (std::size_t i = 4096 * 2; i < 4096 * 3 && i < bytes.size(); ++i)
                                 bytes[i] = static_cast<char>(i * 37);
                             writeBytes(d / "prefs.sqlite", bytes);
                             return d / "prefs.sqlite";
                         },
                         "not a usable database"},
        UnusableFileCase{"AnotherApplicationsDatabase",
                         [](const TempDirectory& d) {
                             // A healthy SQLite database with no application id and a table of its
                             // own. It must be neither taken for a new store nor given a prefs
                             // table.
                             RawDatabase(d / "prefs.sqlite").exec("CREATE TABLE notes(text); INSERT INTO notes VALUES('hi')");
                             return d / "prefs.sqlite";
                         },
                         "another application"},
        UnusableFileCase{"OursWithAnotherTable", // the game's id, a table it cannot read: the journal switch left it alone
                         [](const TempDirectory& d) {
                             // Id and version match, but the key column is called `name`, so the
                             // table itself has to be inspected before the file is accepted.
                             RawDatabase(d / "prefs.sqlite")
                                 .exec("PRAGMA application_id = 1382311788; PRAGMA user_version = 1; "
                                       "CREATE TABLE prefs(name TEXT PRIMARY KEY NOT NULL, kind INTEGER, value) WITHOUT ROWID");
                             return d / "prefs.sqlite";
                         },
                         "no preference table of the expected shape"},
        UnusableFileCase{"OursWithATriggerThatRefusesWrites", // it would open and then lose every write
                         [](const TempDirectory& d) {
                             // The columns are as expected here; only the trigger differs, and it
                             // aborts each insert. Comparing the columns alone would therefore let
                             // this file through.
                             RawDatabase(d / "prefs.sqlite")
                                 .exec("PRAGMA application_id = 1382311788; PRAGMA user_version = 1; "
                                       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                                       "WITHOUT ROWID; CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END");
                             return d / "prefs.sqlite";
                         },
                         "no preference table of the expected shape"},
        UnusableFileCase{"DirectoryInPlaceOfTheFile",
                         [](const TempDirectory& d) {
                             fs::create_directory(d / "prefs.sqlite");
                             return d / "prefs.sqlite";
                         },
                         "is a directory"},
        UnusableFileCase{"FolderIsARegularFile",
                         [](const TempDirectory& d) {
                             // The parent of the requested path is a file, so creating the missing
                             // folders fails before any database is involved.
                             writeBytes(d / "ridgeline", "a file where the data folder should be");
                             return d / "ridgeline" / "prefs.sqlite";
                         },
                         "cannot be created"},
        UnusableFileCase{"ReadOnlyFile",
                         [](const TempDirectory& d) {
                             writeRealStore(d / "prefs.sqlite");
                             // The owner may read but not write. Opening such a file read-only
                             // would work, yet every later write would fail, so it has to be
                             // refused up front.
                             fs::permissions(d / "prefs.sqlite", fs::perms::owner_read);
                             return d / "prefs.sqlite";
                         },
                         "permissions", true},
        UnusableFileCase{"UnreadableFile",
                         [](const TempDirectory& d) {
                             writeRealStore(d / "prefs.sqlite");
                             fs::permissions(d / "prefs.sqlite", fs::perms::none);
                             return d / "prefs.sqlite";
                         },
                         "permissions", true},
        UnusableFileCase{"ReadOnlyFolderWithoutTheFile",
                         [](const TempDirectory& d) {
                             fs::create_directory(d / "locked");
                             // Read and execute let the folder be listed and entered, but without
                             // write permission no file can be created in it.
                             fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec);
                             return d / "locked" / "prefs.sqlite";
                         },
                         "permissions", true},
        UnusableFileCase{"ReadOnlyFolderHoldingTheFile",
                         [](const TempDirectory& d) {
                             // The folder "locked" does not exist yet; opening the store creates
                             // it, so the permissions can be taken away only afterwards.
                             writeRealStore(d / "locked" / "prefs.sqlite");
                             // The database file itself stays writable. The folder still matters
                             // because SQLite creates its journal files beside the database.
                             fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec);
                             return d / "locked" / "prefs.sqlite";
                         },
                         "permissions", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each store keeps values in memory, so two on one file could miss each other's writes. The second
// open has to fail even though the first store has written nothing since it was opened.
TEST(PreferenceStore, SecondStoreOnTheSameFileIsRefusedWhileTheFirstIsOpen) {
    TempDirectory dir;
    const fs::path file = dir / "prefs.sqlite";
    // Creates the file and closes it again, so `first` opens an existing store and performs no
    // write of its own before the second attempt.
    PreferenceStore::open(file)->setInt("TotalCoins", 5);
    auto first = PreferenceStore::open(file);  // holds the file from the open on, not from its first write
    try {
        PreferenceStore::open(file);
        FAIL() << "two stores shared one file";
    } catch (const PreferenceStoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
        EXPECT_THAT(e.what(), HasSubstr("in use"));
    }
    first->setInt("TotalCoins", 6);  // the refused open did not disturb the first store
    // Releases the file; without this the open on the next line would be refused like the one
    // above.
    first.reset();
    EXPECT_EQ(PreferenceStore::open(file)->getInt("TotalCoins"), 6);
}

// ---- Failed writes -----------------------------------------------------------------------------

// Runs in a child process whose file-size limit makes the disk refuse a large write. Returns an
// empty string when the store behaved, else what went wrong.
std::string failWritesUnderFileSizeLimit(const fs::path& file) {
    auto store = PreferenceStore::open(file);
    // These two small writes happen before the limit is set. They are the values that must survive
    // the refused writes.
    store->setString("CodeSafe_Lock", "4821");
    store->setInt("TotalCoins", 50);

    std::error_code ec;
    // The error code keeps a missing journal from throwing. The size is then unusable, and the
    // limit below counts it as 0.
    const auto walSize = fs::file_size(fs::path(file.string() + "-wal"), ec);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit normal = limit;
    // The limit applies to each file separately, so it starts from the larger one and leaves 16384
    // bytes of room: with 12288 and 40000 bytes it would be 56384. Only the soft limit is lowered,
    // because an unprivileged process can raise that again up to the hard one.
    limit.rlim_cur = std::max<rlim_t>(fs::file_size(file), ec ? 0 : walSize) + 16384;
    // By default the signal sent for crossing the limit ends the process. Ignored, it turns into a
    // failed write with an error code, which is what a full disk looks like to the store.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);

    // 1 MiB, far beyond the 16384 bytes of room.
    const std::string big(1 << 20, 'x');
    // One key exists already and the other is new, so both ways of going wrong are covered: an old
    // value lost, and a key that appears although it was never saved.
    for (const char* key : {"CodeSafe_Lock", "Big"}) {
        try {
            store->setString(key, big);
            return std::string("a write past the file-size limit reported success for ") + key;
        } catch (const PreferenceStoreError& e) {
            if (std::string(e.what()).find(file.string()) == std::string::npos)
                return std::string("message does not name the file: ") + e.what();
            std::cerr << "refused as expected: " << e.what() << "\n";
        }
    }
    // The write to disk has to succeed before the cache changes; otherwise the running game would
    // see a value that is gone after a restart.
    if (store->getString("CodeSafe_Lock") != "4821") return "the failed overwrite changed the cached value";
    if (store->hasKey("Big")) return "the failed new key appears in the cache";

    // Puts the saved soft limit back, as if space had been freed, and goes on with the same store
    // object rather than a new one.
    setrlimit(RLIMIT_FSIZE, &normal);
    try {
        store->setInt("TotalCoins", 60);
    } catch (const std::exception& e) {
        return std::string("the store stayed broken after the disk recovered: ") + e.what();
    }
    return {};
}

// The limit and the ignored signal apply to a whole process, so the writes run in a forked child
// and cannot disturb other tests. The child reports through its exit status and stderr, and the
// parent then checks the file from outside.
TEST(PreferenceStore, FailedWriteThrowsAndLeavesEveryValueAsItWas) {
    TempDirectory dir;
    const fs::path file = dir / "prefs.sqlite";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::string problem;
        // No exception may leave this block: it would carry the child back into the test runner,
        // and the remaining tests would run twice.
        try {
            problem = failWritesUnderFileSizeLimit(file);
        } catch (const std::exception& e) {
            problem = std::string("unexpected exception: ") + e.what();
        }
        if (!problem.empty()) std::cerr << problem << "\n";
        // _exit runs no destructors, so the child's copy of `dir` cannot clean up the folder that
        // the parent is about to read.
        _exit(problem.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal fails here too, because WIFEXITED is true only for a normal exit.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see the child's message above";

    // Reads from disk what the child's store left. 60 rather than 50 shows that the write made
    // after the limit was lifted was really saved.
    auto store = PreferenceStore::open(file);
    EXPECT_EQ(store->getString("CodeSafe_Lock"), "4821");
    EXPECT_FALSE(store->hasKey("Big"));
    EXPECT_EQ(store->getInt("TotalCoins"), 60);
}

} // namespace

namespace {

// Another program's write-ahead journal beside a good store: the store refuses it, and closing the
// refused store must not merge that journal into the player's file (nor touch the journal).
TEST(PreferenceStore, AForeignWriteAheadJournalIsRefusedAndNothingIsMerged) {
    TempDirectory dir;
    const fs::path file = dir / "prefs.sqlite";
    PreferenceStore::open(file)->setInt("TotalCoins", 120);
    // A precondition: closing the store has merged and removed its own journal, so the one copied
    // in below is the only one there and replaces nothing.
    ASSERT_FALSE(fs::exists(dir / "prefs.sqlite-wal"));
    {
        // A journal with frames not yet merged into its own database, as a program that crashed leaves it.
        RawDatabase other(dir / "other.db");
        // Automatic checkpoints are turned off so that the rows stay in the journal instead of
        // moving into other.db.
        other.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE notes(text)");
        // 500 random bytes become 1000 hex digits, so the 20 rows put about 20000 characters into
        // the journal, several pages that a wrong merge would write over the player's file.
        for (int i = 0; i < 20; ++i) other.exec("INSERT INTO notes VALUES(hex(randomblob(500)))");
        // Copied while `other` is still open, because closing the last connection would merge the
        // journal and delete it.
        fs::copy_file(dir / "other.db-wal", dir / "prefs.sqlite-wal");
    }
    // Both files are recorded just before the attempt, so any later difference comes from the
    // refused open.
    const std::string store = readBytes(file), journal = readBytes(dir / "prefs.sqlite-wal");

    // By the end of this statement the refused store is closed as well, so the comparisons below
    // cover the closing step, where SQLite would normally merge a journal.
    EXPECT_THROW(PreferenceStore::open(file), PreferenceStoreError);
    EXPECT_EQ(readBytes(file), store) << "the refused store was written to";
    EXPECT_EQ(readBytes(dir / "prefs.sqlite-wal"), journal) << "the foreign journal was changed";
    // The shared-memory index that SQLite uses with a write-ahead journal must not be left behind
    // either.
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite-shm"));

    // With the stray journal moved away, everything the player had is there.
    fs::rename(dir / "prefs.sqlite-wal", dir / "stray-wal");
    // Shows that the refusal came from the journal alone: the untouched file opens normally and
    // still holds the 120 written at the start.
    EXPECT_EQ(PreferenceStore::open(file)->getInt("TotalCoins"), 120);
}

} // namespace
