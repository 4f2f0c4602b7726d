#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// A throwaway PostgreSQL cluster for the tests of the server document store: made with initdb in
// a temporary folder, listening on a Unix socket in that folder only (no TCP), started once per
// test process and stopped and removed when it ends. The server refuses to run as root, so
// under root (CI) it runs as the unprivileged account `nobody`.
class PostgresCluster {
public:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

    // The running cluster, or nullptr with `why` saying what is missing.
    static PostgresCluster* shared(std::string& why) {
        static std::string problem;
        static std::unique_ptr<PostgresCluster> cluster = [] {
            auto c = std::unique_ptr<PostgresCluster>(new PostgresCluster);
            problem = c->start();
            if (!problem.empty()) c.reset();
            return c;
        }();
        why = problem;
        return cluster.get();
    }

    // The address of a database in the cluster.
    std::string url(const std::string& database = "postgres") const {
        return "postgresql:///" + database + "?host=" + folder_.string() + "&user=" + user_;
    }
    // A folder where no server listens: a store that is down.
    std::string downUrl() const {
        return "postgresql:///postgres?host=" + (folder_ / "nobody-here").string() + "&user=" + user_ +
               "&connect_timeout=2";
    }

    ~PostgresCluster() {
        if (started_) run(binary("pg_ctl") + " -D " + data() + " -m immediate -w stop >/dev/null 2>&1");
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

private:
    PostgresCluster() = default;

    std::string binary(const char* name) const { return std::string(kBin) + "/" + name; }
    std::string data() const { return (folder_ / "data").string(); }
    int run(const std::string& command) const {
        const std::string full = geteuid() == 0 ? "runuser -u " + user_ + " -- sh -c '" + command + "'" : command;
        return std::system(full.c_str());
    }

    std::string start() {
        for (const char* tool : {"initdb", "pg_ctl", "postgres"})
            if (!std::filesystem::exists(binary(tool)))
                return std::string("PostgreSQL server binaries not found in ") + kBin +
                       " (install the Debian package postgresql)";
        user_ = geteuid() == 0 ? "nobody" : (std::getenv("USER") ? std::getenv("USER") : "postgres");
        char pattern[] = "/tmp/ridgeline-pg-XXXXXX";
        if (!mkdtemp(pattern)) return "cannot make a temporary folder for the cluster";
        folder_ = pattern;
        if (geteuid() == 0) {
            if (std::system(("chown nobody " + folder_.string()).c_str()) != 0) return "cannot give the cluster folder to nobody";
        }
        if (run(binary("initdb") + " -D " + data() + " -A trust -U " + user_ + " >" + (folder_ / "initdb.log").string() +
                " 2>&1") != 0)
            return "initdb failed (see " + (folder_ / "initdb.log").string() + ")";
        const std::string options = "-c listen_addresses= -k " + folder_.string() + " -c fsync=on";
        if (run(binary("pg_ctl") + " -D " + data() + " -o \"" + options + "\" -l " + (folder_ / "server.log").string() +
                " -w start >/dev/null 2>&1") != 0)
            return "pg_ctl start failed (see " + (folder_ / "server.log").string() + ")";
        started_ = true;
        return {};
    }

    std::filesystem::path folder_;
    std::string user_;
    bool started_ = false;
};
