#include "engine/prefs/PreferenceStore.h"

#include "RawDatabase.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <cstdint>
#include <vector>

using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kBurst = 50000;       // far more than are written before the kill
constexpr std::size_t kMostReadBeforeKill = 400;

// Kills per run: a few in ./test; RIDGELINE_CRASH_ROUNDS=N (scripts/prefs-crash-test) for a long run.
int rounds() {
    const char* text = std::getenv("RIDGELINE_CRASH_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 5;
}

std::string burstKey(std::int32_t i) { return "Burst" + std::to_string(i); }
int burstValue(std::int32_t i) { return i * 7 + 3; }

// The child: writes the burst (indices from `first`) and reports each index only after setInt has returned.
[[noreturn]] void writeBurst(const fs::path& file, int reportFd, std::int32_t first) {
    try {
        auto store = PreferenceStore::open(file);
        for (std::int32_t i = first; i < first + kBurst; ++i) {
            store->setInt(burstKey(i), burstValue(i));
            ssize_t written;
            do written = write(reportFd, &i, sizeof i);
            while (written == -1 && errno == EINTR);
            if (written != sizeof i) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
    _exit(0);
}

bool readIndex(int fd, std::int32_t& index) {
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&index);
    while (got < sizeof index) {
        const ssize_t n = read(fd, bytes + got, sizeof index - got);
        if (n == 0) return false;
        if (n == -1 && errno == EINTR) continue;
        if (n == -1) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Kills at random moments in bursts of writes, many times over one file: no write that had returned is
// lost, and the file opens and passes an integrity check after each.
TEST(PreferenceStore, KillDuringABurstOfWritesLosesNoCommittedValue) {
    TempDirectory dir;
    const fs::path file = dir / "prefs.sqlite";
    std::mt19937 random(std::random_device{}());
    std::vector<std::int32_t> committed;
    for (int round = 0; round < rounds(); ++round) {
        const std::size_t readBeforeKill = std::uniform_int_distribution<std::size_t>(1, kMostReadBeforeKill)(random);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeFds[0]);
            writeBurst(file, pipeFds[1], round * kBurst);
        }
        close(pipeFds[1]);

        std::size_t read = 0;
        std::int32_t index = 0;
        while (read < readBeforeKill && readIndex(pipeFds[0], index)) {
            committed.push_back(index);
            ++read;
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        while (readIndex(pipeFds[0], index)) committed.push_back(index); // reported before the kill
        close(pipeFds[0]);

        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child finished before the kill (exit status " << status << "); nothing was tested";
        ASSERT_GE(read, readBeforeKill);

        {
            auto store = PreferenceStore::open(file);
            for (std::int32_t i : committed) ASSERT_EQ(store->getInt(burstKey(i)), burstValue(i)) << burstKey(i) << ", round " << round;
        }
        RawDatabase raw(file);
        ASSERT_EQ(raw.scalar("PRAGMA integrity_check"), "ok") << "round " << round;
        // Rows past the last reported one (written but not yet reported) must be whole too.
        const std::string torn = raw.scalar(
            "SELECT count(*) FROM prefs WHERE kind != 1 OR value != CAST(substr(key, 6) AS INTEGER) * 7 + 3");
        ASSERT_EQ(torn, "0") << "round " << round;
        ASSERT_GE(std::stoul(raw.scalar("SELECT count(*) FROM prefs")), committed.size());
    }
}

} // namespace
