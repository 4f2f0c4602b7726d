/*
 * Ties a scratch folder to an object's lifetime: the constructor names and creates it, the
 * accessors build paths inside it, and the destructor deletes it.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// A fresh folder under the system temp folder for one test, removed with everything in it
// (permissions are restored first, so read-only cases clean up too).
class TempDirectory {
public:
    TempDirectory() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "ridgeline-";
        // The test info is null outside a running test; the name then lacks the test part.
        if (test) name += std::string(test->test_suite_name()) + "-" + test->name() + "-";
        // Parameterized test names contain slashes, which would nest folders and leave the outer
        // ones behind on removal: Sizes/Fit becomes Sizes_Fit.
        for (char& c : name)
            if (c == '/') c = '_';
        name += std::to_string(getpid()) + "-" + std::to_string(std::random_device{}());
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    ~TempDirectory() {
        // Errors land in `ec`, because an exception leaving a destructor would end the process.
        std::error_code ec;
        // A subfolder gets its permissions back before the increment descends into it.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy's destructor would delete the folder while the other object still uses it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

private:
    std::filesystem::path path_;
};
