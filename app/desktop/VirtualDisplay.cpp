/*
 * Runs an Xvfb child process and points this process's DISPLAY at it. Starting spawns the server
 * with one end of a pipe, waits on the other end for the display number, and only then changes the
 * environment. Stopping ends and reaps the child, then restores DISPLAY; the destructor and a
 * repeated start both go through it.
 */
#include "app/desktop/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace app {

VirtualDisplay::~VirtualDisplay() { stop(); }

bool VirtualDisplay::start(int width, int height, std::string& error) {
    stop();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // The server writes the display number it took to a descriptor it inherits: a copy of the
    // pipe's write end at a fixed number, made in the child (dup2 drops close-on-exec).
    const int inherited = fds[1] == 3 ? 4 : 3;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(inherited), "-screen", "0", screen,
                                     "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The two numbers must differ, since dup2 onto the same descriptor would leave close-on-exec
    // set: a write end of 4 is copied to 3, a write end of 3 to 4.
    posix_spawn_file_actions_adddup2(&actions, fds[1], inherited);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        ::close(fds[0]);
        error = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    pid_ = pid;

    // Read the display number, for at most a few seconds.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The number may arrive in pieces, such as "9" and then "3\n", so reading goes on until the
    // newline.
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[32];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        // End of file shows only once no write end is open, which is why the parent closed its own
        // copy before reading.
        if (n <= 0) break; // the server went away
        number.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        error = "Xvfb did not report a display (is it installed and allowed to run?)";
        stop();
        return false;
    }
    display_ = ":" + number;
    const char* previous = std::getenv("DISPLAY");
    // Remembers an unset DISPLAY apart from an empty one, so that stop() can unset it again.
    hadDisplay_ = previous != nullptr;
    previousDisplay_ = previous ? previous : "";
    ::setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

void VirtualDisplay::stop() {
    // Also keeps kill() from getting -1, which would signal every process it may.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // Empty when start() failed before changing DISPLAY, which is then left alone.
    if (!display_.empty()) {
        if (hadDisplay_) ::setenv("DISPLAY", previousDisplay_.c_str(), 1);
        else ::unsetenv("DISPLAY");
    }
    display_.clear();
}

} // namespace app
