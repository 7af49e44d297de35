// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PostgresCluster.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a private PostgreSQL server for the tests, in a temporary folder and reached through a
// socket there. shared() builds it once per process: create() makes the folder, starts a watchdog,
// runs initdb, writes the settings, starts the server and adds a role. The server's programs go
// through asServerUser() and runCommand(), while SQL goes through libpq in run(), where an empty
// string means success. The destructor cleans up on a normal exit, and the watchdog does so when
// the process ends in another way.
extern char** environ;

namespace test_support {

namespace {

// Must match the numbers given to setpriv in asServerUser(), since create() hands the folder to
// this user.
constexpr uid_t nobody = 65534;

// A full path, because posix_spawn does not search PATH.
std::string program(const std::string& name) {
    return std::string(DDEXPORT_PG_BINDIR) + "/" + name;
}

// Root may not run the server: its programs then run as "nobody".
std::vector<std::string> asServerUser(std::vector<std::string> command) {
    if (::geteuid() != 0) {
        return command;
    }
    // setpriv replaces itself with the command, so the exit status that runCommand() sees is the
    // command's own.
    std::vector<std::string> wrapped{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                     "--clear-groups"};
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    return wrapped;
}

// The pointers lead into the strings of `words`, which must therefore outlive the result and stay
// unchanged until the spawn. The closing null marks the end of the list.
std::vector<char*> argv(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Runs a command in `folder` with its output into `output`, and waits for its end.
bool runCommand(std::vector<std::string> command, const std::string& folder,
                const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added. The output file is thus opened
    // before setpriv changes the user, and the server's programs start in a folder that their user
    // can enter.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Must follow the opening of descriptor 1, so that errors land in the same file as the output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> words = argv(command);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, words[0], &actions, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A command killed by a signal counts as failed, like one with a nonzero exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A port that no one listens on now; the cluster listens only on its own socket folder, so
// the number only has to differ from the other clusters'.
int freePort() {
    // The address keeps port 0, which lets the kernel pick a free one at bind; getsockname then
    // reads which it was.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

} // namespace

PostgresCluster* PostgresCluster::shared(std::string* error) {
    // Kept for the whole process: creation is tried only once, and each later call after a failure
    // reports this same text.
    static std::string failure;
    static const std::unique_ptr<PostgresCluster> cluster = [] {
        std::unique_ptr<PostgresCluster> made(new PostgresCluster());
        if (!made->create(&failure)) {
            made.reset();
        }
        return made;
    }();
    if (!cluster && error != nullptr) {
        *error = failure;
    }
    return cluster.get();
}

bool PostgresCluster::create(std::string* error) {
    char folder[] = "/tmp/ddexport-pg-XXXXXX";
    // mkdtemp writes the final name over the X's, hence the writable array. The folder is open to
    // its owner only, which is why root has to hand it over below.
    if (::mkdtemp(folder) == nullptr) {
        *error = std::string("cannot make a folder for the cluster: ") + std::strerror(errno);
        return false;
    }
    folder_ = folder;
    if (::geteuid() == 0 && ::chown(folder, nobody, nobody) != 0) {
        *error = "cannot hand the cluster's folder to nobody";
        return false;
    }
    port_ = freePort();

    // The watchdog: once every copy of our end of the pipe is closed (this process ended,
    // however it ended), it stops the server and removes the folder.
    int pipe[2];
    // Close-on-exec keeps our end out of the programs started later. A server that inherited it
    // would hold the pipe open, and the watchdog would never wake.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        *error = "cannot make the watchdog's pipe";
        return false;
    }
    // After the script come its $0, then the folder as $1; what remains after the shift is the
    // stop command. Nothing is written to the pipe, so `read` returns only at its end. The
    // semicolons let the removal run even if there was no server to stop.
    std::vector<std::string> watchdog{"/bin/sh", "-c",
                                      "read line; dir=$1; shift; \"$@\"; rm -rf -- \"$dir\"",
                                      "ddexport-pg-watchdog", folder_};
    // Only the stop command changes user. The shell itself keeps ours.
    for (std::string& word : asServerUser({program("pg_ctl"), "-D", folder_ + "/data", "-m",
                                           "immediate", "-w", "-t", "30", "stop"})) {
        watchdog.push_back(std::move(word));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own, so that whatever ends this process's group leaves it alive.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<char*> words = argv(watchdog);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, words[0], &actions, &attributes, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipe[0]);
    // Stored before the spawn is checked, so that the destructor closes it after a failure too.
    watchdog_ = pipe[1];
    if (spawned != 0) {
        *error = "cannot start the watchdog";
        return false;
    }

    const std::string data = folder_ + "/data";
    const std::string output = folder_ + "/initdb.log";
    if (!runCommand(asServerUser({program("initdb"), "-D", data, "-U", superuser, "-A", "trust",
                                  "-E", "UTF8", "--no-locale", "--no-sync"}),
                    folder_, output)) {
        *error = "initdb failed (are the server's programs in " + std::string(DDEXPORT_PG_BINDIR) +
                 "? scripts/install-deps.sh installs them): " + fileText(output);
        return false;
    }
    // Appended, since the last setting of a name wins in this file. The access file below is
    // replaced instead, because there the first matching line wins, so the line for "guarded" must
    // come first. Both streams are temporaries, closed and written out before the server starts.
    std::ofstream(data + "/postgresql.conf", std::ios::app)
        << "listen_addresses = ''\n"
        << "unix_socket_directories = '" << folder_ << "'\n"
        << "port = " << port_ << "\n"
        << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
        << "shared_buffers = 16MB\nmax_connections = 40\n"
        << "log_statement = 'all'\nlog_line_prefix = '%m [%p] %a '\n";
    // Everyone is trusted but "guarded", who must give the password "right".
    std::ofstream(data + "/pg_hba.conf", std::ios::trunc)
        << "local all guarded scram-sha-256\nlocal all all trust\n";
    if (!start()) {
        *error = "the server did not start: " + log();
        return false;
    }
    // On failure the comma expression sets the message and yields false.
    return run("postgres", "CREATE ROLE guarded LOGIN PASSWORD 'right'").empty() ||
           (*error = "cannot make the role guarded", false);
}

// The server stops before its folder goes. Closing the pipe comes last and lets the watchdog end.
PostgresCluster::~PostgresCluster() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    if (watchdog_ >= 0) {
        ::close(watchdog_);
    }
}

bool PostgresCluster::start() {
    // With -w, pg_ctl returns only once the server is ready or 60 seconds have passed, so a caller
    // may connect right after success.
    running_ = runCommand(asServerUser({program("pg_ctl"), "-D", folder_ + "/data", "-l",
                                        folder_ + "/server.log", "-w", "-t", "60", "start"}),
                          folder_, folder_ + "/pg_ctl.log");
    return running_;
}

bool PostgresCluster::stop() {
    if (!running_) {
        return true;
    }
    // If the stop fails, running_ stays true and a later call tries again. The fast mode ends open
    // sessions instead of waiting for them.
    running_ = !runCommand(asServerUser({program("pg_ctl"), "-D", folder_ + "/data", "-m", "fast",
                                         "-w", "-t", "60", "stop"}),
                           folder_, folder_ + "/pg_ctl.log");
    return !running_;
}

std::string PostgresCluster::connection(const std::string& database,
                                        const std::string& user) const {
    // libpq takes a host that begins with a slash as a socket folder. Values are not quoted, so
    // names must hold no spaces.
    return "host=" + folder_ + " port=" + std::to_string(port_) + " dbname=" + database +
           " user=" + user;
}

std::string PostgresCluster::uri(const std::string& database, const std::string& user) const {
    // The host part stays empty and the folder goes into the query, where its slashes do no harm.
    // Nothing is escaped, so names must be plain.
    return "postgresql://" + user + "@/" + database + "?host=" + folder_ +
           "&port=" + std::to_string(port_);
}

std::string PostgresCluster::run(const std::string& database, const std::string& sql) const {
    PGconn* connection = PQconnectdb(this->connection(database).c_str());
    std::string error;
    if (PQstatus(connection) != CONNECTION_OK) {
        error = PQerrorMessage(connection);
    } else {
        PGresult* result = PQexec(connection, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // Copied into the string before PQclear frees the result that owns the text.
            error = PQresultErrorMessage(result);
        }
        PQclear(result);
    }
    // Needed after a failed connection too, since libpq allocates the object either way.
    PQfinish(connection);
    // libpq ends its messages with a newline; one is dropped so that the text fits into a longer
    // message.
    return error.empty() || error.back() != '\n' ? error : error.substr(0, error.size() - 1);
}

std::string PostgresCluster::freshDatabase() {
    // Counted up before the attempt, so a name is not tried twice: the first call gives case_1,
    // the next case_2, even if the first failed. An empty result means failure.
    const std::string name = "case_" + std::to_string(++databases_);
    const std::string error = run("postgres", "CREATE DATABASE " + name);
    return error.empty() ? name : "";
}

// Holds the statements of all cases that have used this cluster so far, not just the caller's.
std::string PostgresCluster::log() const {
    return fileText(folder_ + "/server.log");
}

} // namespace test_support
