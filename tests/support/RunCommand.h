#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

// Runs `command` through the shell, collecting what it prints (standard error too) into `output`;
// its exit code, or -1 when it did not exit.
inline int runCommand(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
