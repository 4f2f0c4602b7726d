// The executable's command line: what it accepts, and that a wrong run never passes (exit 2 with one clear
// message, never "0 problems" or an empty game).
#include "support/TempDirectory.h"
#include "tests/engine/prefs/RawDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <vector>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// An exit code of -1 stands for a run that did not end by exiting, such as one killed by a signal.
// It matches no expected code, so a crash fails the test.
struct Result {
    int exitCode = -1;
    std::string output;
};

// Runs `command arguments` through the shell (the command may set the folder and the environment first).
Result ridgeline(const std::string& command, const std::string& arguments) {
    Result r;
    // Standard error is merged into standard output, so a message is found whichever stream it was
    // printed on. The string goes through a shell, which splits it at spaces; paths are put in
    // unquoted and must hold no spaces or shell characters.
    FILE* pipe = popen((command + " " + arguments + " 2>&1").c_str(), "r");
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    // pclose waits for the command and returns a wait status, not the exit code itself, so the
    // code has to be unpacked from it.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the built executable directly, with the test's own working folder and environment.
Result ridgeline(const std::string& arguments) { return ridgeline(RIDGELINE_EXECUTABLE, arguments); }

TEST(CommandLine, EachRunGivesItsExitCodeAndMessage) {
    TempDirectory dir;
    std::filesystem::create_directories(dir / "empty");
    std::ofstream(dir / "file.txt") << "not a folder\n";
    // The leading space lets this be appended straight to a case's arguments. The cases share one
    // data folder, and --fresh-data makes each run start anew in it.
    const std::string data = " --fresh-data --data-dir " + (dir / "data").string();
    // An empty message means that only the exit code is checked.
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    // The numeric cases sit outside the accepted ranges: 1e12 is above the largest 32-bit signed
    // value, 1e10 above the largest unsigned one, and a --dt of 0 falls on the excluded end of (0,
    // 1]. Cases without the data suffix are expected to end before a game is played.
    const Case cases[] = {
        {"--headless --frames 2" + data, 0, ""},
        {"--check-assets --assets " + (dir / "missing").string(), 2, "no such folder"},
        {"--check-assets --assets " + (dir / "empty").string(), 2, "not an asset folder: it has no scenes/ folder"},
        {"--check-assets --assets " + (dir / "file.txt").string(), 2, "not a folder"},
        {"--headless --frames 1 --assets /nonexistent" + data, 2, "--assets /nonexistent: no such folder"},
        {"--headless --scenario " + dir.path().string() + data, 2, "cannot open the scenario (it is a folder)"},
        {"--headless --frames 1 --scene NoSuch" + data, 2, "no scene named \"NoSuch\""},
        {"--dump NoSuch" + data, 2, "no scene named \"NoSuch\""},
        {"--headless --frames 1e12" + data, 2, "--frames: expected a whole number from 0 to 2147483647"},
        {"--headless --frames -1" + data, 2, "--frames: expected a whole number"},
        {"--headless --frames nan" + data, 2, "--frames: expected a whole number"},
        {"--seed 1e10" + data, 2, "--seed: expected a whole number from 0 to 4294967295"},
        {"--dt inf" + data, 2, "--dt: expected seconds in (0, 1]"},
        {"--dt 0" + data, 2, "--dt: expected seconds in (0, 1]"},
        {"--dt", 2, "--dt needs a number"},
        {"--bogus", 2, "unknown option --bogus"},
        {"--headless --frames 1 --resolution 1600x900 --max-fps 30 --windowed --fullscreen" + data, 0, ""},
        {"--resolution 1600" + data, 2, "--resolution: expected WxH"},
        {"--resolution 10x10" + data, 2, "--resolution: expected WxH from 320x240"},
        {"--max-fps 0" + data, 2, "--max-fps: expected a whole number from 1 to 1000"},
        {"--headless --frames 1 --no-sound --verbose" + data, 0, ""},
        {"--no-sound yes" + data, 2, "unknown option yes"},
        {"--verbose=1" + data, 2, "unknown option --verbose=1"},
        {"--help", 0, "  --record FILE       write the run as a scenario that replays it"},
        {"--help", 0, "  --no-sound          play no sound"},
        {"--help", 0, "  --verbose           show every console line on the terminal"},
        {"-h", 0, "usage: ridgeline [OPTION]..."},
        {"--version", 0, "ridgeline 0.1.0"},
    };
    for (const auto& c : cases) {
        const Result r = ridgeline(c.arguments);
        // The program's output is attached to a failure, because the exit code alone does not tell
        // which check refused the run.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
        if (!c.message.empty()) EXPECT_THAT(r.output, HasSubstr(c.message)) << c.arguments;
    }
}

// The terminal shows warnings and errors only; --verbose adds the developer lines. The log file always
// has them all.
TEST(CommandLine, DeveloperLinesReachTheTerminalOnlyWhenVerbose) {
    TempDirectory dir;
    // Both runs use the same arguments apart from --verbose, so the difference in output comes
    // from that option.
    const std::string run = "--headless --frames 300 --fresh-data --data-dir " + (dir / "data").string();
    const Result quiet = ridgeline(run);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_THAT(quiet.output, Not(HasSubstr("[Log]")));
    const Result verbose = ridgeline(run + " --verbose");
    ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
    EXPECT_THAT(verbose.output, HasSubstr("[Log]"));
}

// Reads a file as lines without their newlines. A file that cannot be opened gives an empty list,
// so callers check the size before they index into it.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each run starts a new log whose first line marks the run; every line has its time; the last five
// runs are kept (ridgeline.log, then .1 to .4, the oldest last).
TEST(CommandLine, TheLogKeepsTheLastRunsEachTimedAndMarked) {
    TempDirectory dir;
    const auto data = dir / "data";
    // Six runs are one more than the log keeps. Run 5 ends up in ridgeline.log, run 4 in .1 and
    // run 1 in .4, while run 0 has dropped out, which is why there must be no .5. --fresh-data is
    // left out so that the runs follow one another in the same folder.
    for (int run = 0; run < 6; ++run)
        ASSERT_EQ(ridgeline("--headless --frames 300 --seed " + std::to_string(run) + " --data-dir " + data.string()).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(data / "ridgeline.log.5"));
    // A UTC time in milliseconds, then a space and the text, as in 2000-01-02T03:04:05.678Z.
    // regex_match needs the whole line to fit, so a continuation line without its own time fails.
    const std::regex timed(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z .*)");
    for (const char* name : {"ridgeline.log", "ridgeline.log.1", "ridgeline.log.4"}) {
        const auto lines = linesOf(data / name);
        ASSERT_GE(lines.size(), 2u) << name;
        EXPECT_THAT(lines[0], HasSubstr(" ----- ridgeline 0.1.0 started, process ")) << name;
        // Exactly one start marker per file shows that a run opened a new log instead of adding to
        // the previous run's.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find(" ----- ") != std::string::npos; }), 1) << name;
        for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, timed)) << name << ": " << line;
        // The developer lines the terminal leaves out are all here.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find(" [Log] ") != std::string::npos; })) << name;
    }
}

// With every base folder pointed at a temporary one: a played run keeps progress in the data folder and
// its log in the state folder; a look at a scene and an asset check write nothing at all; nothing lands
// in the working folder.
TEST(CommandLine, ARunWritesOnlyIntoTheFoldersItIsGiven) {
    TempDirectory dir;
    // These are siblings below one temporary folder, so a single listing of it shows a stray file
    // in whichever of them it lands.
    const auto home = dir / "home", data = dir / "xdg-data", state = dir / "xdg-state", config = dir / "xdg-config",
               cache = dir / "xdg-cache", work = dir / "work";
    for (const auto& folder : {home, data, state, config, cache, work}) std::filesystem::create_directories(folder);
    std::ofstream(dir / "run.scenario") << "start MainMenu\nframes 30\n";
    // The cd makes a relative path written by the program show up in the work folder. `env` sets
    // the variables for the started program only, and the test process keeps its own.
    const std::string env = "cd " + work.string() + " && env HOME=" + home.string() + " XDG_DATA_HOME=" + data.string() +
                            " XDG_STATE_HOME=" + state.string() + " XDG_CONFIG_HOME=" + config.string() +
                            " XDG_CACHE_HOME=" + cache.string() + " ";
    // Lists every file below the temporary folder except the scenario, which the test wrote
    // itself. Folders are left out, so an empty folder that a run creates does not count as
    // written.
    auto everything = [&] {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            if (!entry.is_directory() && entry.path() != dir / "run.scenario")
                files.push_back(std::filesystem::relative(entry.path(), dir.path()).string());
        std::sort(files.begin(), files.end());
        return files;
    };
    // These runs come before the played one, while the folders are still empty, so a single file
    // is enough to show that one of them wrote something.
    for (const std::string look : {"--dump MainMenu", "--check-assets"}) {
        const Result r = ridgeline(env + std::string(RIDGELINE_EXECUTABLE), look);
        EXPECT_EQ(r.exitCode, 0) << look << "\n" << r.output;
        EXPECT_THAT(everything(), ::testing::IsEmpty()) << look;
    }
    const Result r = ridgeline(env + std::string(RIDGELINE_EXECUTABLE), "--headless --scenario " + (dir / "run.scenario").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    for (const auto& file : everything())
        EXPECT_TRUE(file.rfind("xdg-data/ridgeline/", 0) == 0 || file.rfind("xdg-state/ridgeline/", 0) == 0) << file;
    // The loop above would also pass on an empty list; these two checks make sure the run did
    // write its progress and its log.
    EXPECT_TRUE(std::filesystem::exists(data / "ridgeline" / "prefs.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(state / "ridgeline" / "ridgeline.log"));
}

// `screenshot` and `dump` write only inside the output folder, whatever the script names.
TEST(CommandLine, AScriptWritesOnlyIntoItsOutputFolder) {
    TempDirectory dir;
    const auto out = dir / "out";
    std::filesystem::create_directories(out / "shots");
    // The link inside the output folder points back to the folder that holds it. A path through it
    // contains no .. and still ends up outside, so the text of the path alone cannot decide the
    // matter.
    std::filesystem::create_directory_symlink(dir.path(), out / "away");
    // Opening a named pipe for writing normally blocks until something reads from it, so a run
    // that tried to write here could hang instead of failing.
    ASSERT_EQ(mkfifo((out / "pipe.png").c_str(), 0600), 0);
    const std::string run = " --headless --fresh-data --data-dir " + (dir / "data").string() + " --out " +
                            out.string() + " --scenario " + (dir / "s.scenario").string();
    // The refusals fall into three kinds: paths refused by their form, a path that leaves through
    // the link, and targets that exist but are not plain files. In the dump case shots/.. is the
    // output folder itself, and the second .. steps out of it.
    const std::pair<std::string, std::string> refused[] = {
        {"screenshot ../escape.png", "must be a relative path inside the output folder"},
        {"screenshot /tmp/absolute.png", "must be a relative path inside the output folder"},
        {"dump shots/../../escape.txt", "must be a relative path inside the output folder"},
        {"screenshot away/escape.png", "leads outside the output folder"},
        {"screenshot pipe.png", "exists and is not a plain file"},
        {"dump shots", "exists and is not a plain file"},
    };
    for (const auto& [line, message] : refused) {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before the run reads it.
        std::ofstream(dir / "s.scenario") << "start MainMenu\n" << line << "\n";
        const Result r = ridgeline(run);
        EXPECT_EQ(r.exitCode, 2) << line << "\n" << r.output;
        EXPECT_THAT(r.output, HasSubstr(message)) << line;
    }
    // Both ../escape.png and away/escape.png lead to this one path, so it covers the two
    // screenshot cases.
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.txt"));

    // The same setup with an allowed path must succeed, which shows that the refusals came from
    // the paths and not from the scenario or the options.
    std::ofstream(dir / "s.scenario") << "start MainMenu\ndump shots/menu.txt\n";
    const Result r = ridgeline(run);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream dumped(out / "shots/menu.txt");
    std::string first;
    std::getline(dumped, first);
    EXPECT_EQ(first, "scene MainMenu");
}

// Returns the raw content for exact comparison. A file that cannot be opened reads as an empty
// string.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A refused save file is left as it was, the message says which files and how to recover, and
// --fresh-data keeps what it replaces.
TEST(CommandLine, ARefusedSaveIsLeftAloneAndFreshDataKeepsABackup) {
    TempDirectory dir;
    const auto data = dir / "data";
    const std::string run = " --headless --frames 1 --data-dir " + data.string();
    // /dev/null serves as an empty scenario; the run is there to create a valid store in the data
    // folder.
    ASSERT_EQ(ridgeline("--headless --scenario /dev/null --fresh-data --data-dir " + data.string()).exitCode, 0);
    {
        // The copy is taken inside this block while the other database is still open, because
        // SQLite normally checkpoints and removes the -wal file when the last connection closes.
        RawDatabase other(dir / "other.db");
        // With automatic checkpoints off, the rows stay in the -wal file instead of moving into
        // the main database file.
        other.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE notes(text)");
        // 500 random bytes become 1000 hex characters, so the 20 rows put about 20 kB of text into
        // the journal.
        for (int i = 0; i < 20; ++i) other.exec("INSERT INTO notes VALUES(hex(randomblob(500)))");
        // The store now sits beside a journal that belongs to another database. copy_file without
        // options fails if the target exists, so this step also needs the first run to have left
        // no -wal file behind.
        std::filesystem::copy_file(dir / "other.db-wal", data / "prefs.sqlite-wal");
    }
    // Taken before the refused run, these bytes serve twice: first to show that nothing was
    // changed, then to show that the backups hold the same content.
    const std::string store = bytesOf(data / "prefs.sqlite"), journal = bytesOf(data / "prefs.sqlite-wal");

    Result r = ridgeline(run);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr((data / "prefs.sqlite").string()));
    EXPECT_THAT(r.output, HasSubstr("were left exactly as they were"));
    EXPECT_THAT(r.output, HasSubstr("--fresh-data"));
    EXPECT_EQ(bytesOf(data / "prefs.sqlite"), store);
    EXPECT_EQ(bytesOf(data / "prefs.sqlite-wal"), journal);

    // The settings kept in the folder given with --data-dir go aside too: the run starts as a new install.
    std::ofstream(data / "settings.yaml") << "musicVolume: 0.1\n";
    r = ridgeline(run + " --fresh-data");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(bytesOf(data / "prefs.sqlite.backup"), store);
    EXPECT_EQ(bytesOf(data / "prefs.sqlite-wal.backup"), journal);
    EXPECT_EQ(bytesOf(data / "settings.yaml.backup"), "musicVolume: 0.1\n");
    // The settings must have been moved and not just copied, and the new run must not have written
    // them again.
    EXPECT_FALSE(std::filesystem::exists(data / "settings.yaml"));
}

} // namespace
