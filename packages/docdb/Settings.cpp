#include "packages/docdb/Settings.h"

#include "packages/docdb/PostgresBackend.h"
#include "packages/docdb/SqliteBackend.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace packages::docdb {

namespace {

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool isServerUrl(const std::string& url) {
    return url.starts_with("postgresql://") || url.starts_with("postgres://");
}

// A password in the address: "scheme://user:password@host" or a "password=" parameter.
bool carriesPassword(const std::string& url) {
    const auto scheme = url.find("://");
    const auto at = url.find('@');
    if (scheme != std::string::npos && at != std::string::npos && url.find(':', scheme + 3) < at) return true;
    return url.find("password=") != std::string::npos;
}

Settings fromUrl(const std::string& url, const std::string& source) {
    if (url.starts_with("sqlite:")) return Settings::embedded(url.substr(7));
    Settings s = Settings::server(url);
    if (!isServerUrl(url)) {
        s.problem = source + ": the document store's address must start with postgresql://, postgres:// or sqlite:";
        s.url.clear();
    }
    return s;
}

} // namespace

Settings Settings::embedded(std::filesystem::path file) {
    Settings s;
    s.kind = Kind::Embedded;
    s.file = std::move(file);
    return s;
}

Settings Settings::server(std::string url) {
    Settings s;
    s.kind = Kind::Server;
    s.url = std::move(url);
    return s;
}

Settings Settings::resolve(const std::filesystem::path& dataDirectory) {
    if (const char* env = std::getenv(kUrlVariable); env && *env) return fromUrl(env, kUrlVariable);
    const std::filesystem::path config = dataDirectory / kConfigFileName;
    std::ifstream in(config);
    std::string line;
    for (int number = 1; in && std::getline(in, line); ++number) {
        line = trimmed(line);
        if (!line.starts_with("docdb.url")) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos || trimmed(line.substr(9, eq - 9)) != "") continue;
        const std::string where = config.string() + ":" + std::to_string(number);
        const std::string url = trimmed(line.substr(eq + 1));
        Settings s = fromUrl(url, where);
        struct stat st{};
        if (carriesPassword(url) && (::stat(config.c_str(), &st) != 0 || (st.st_mode & 077) != 0)) {
            s.url.clear();
            s.problem = where + ": docdb.url holds a password but the file can be read by other users; "
                                "make it readable by its owner alone (chmod 600) or give the password in "
                                "PGPASSWORD or ~/.pgpass";
        }
        return s;
    }
    return embedded(dataDirectory / kEmbeddedFileName);
}

std::string Settings::description() const {
    switch (kind) {
    case Kind::None: return "no document store";
    case Kind::Embedded: return "embedded document store " + file.string();
    case Kind::Server: return "PostgreSQL document store";
    }
    return {};
}

std::unique_ptr<Backend> Settings::makeBackend() const {
    if (!problem.empty()) throw std::runtime_error(problem);
    switch (kind) {
    case Kind::None: throw std::runtime_error("document store: none is configured");
    case Kind::Embedded: return std::make_unique<SqliteBackend>(file);
    case Kind::Server: return std::make_unique<PostgresBackend>(url);
    }
    throw std::logic_error("document store: unknown kind");
}

} // namespace packages::docdb
