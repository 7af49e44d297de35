// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WinwordApp.h"

#include "host/dde/Frame.h"
#include "host/dde/RuntimeDirectory.h"
#include "host/dde/UnixSocket.h"
#include "host/system/SignalPipe.h"
#include "host/system/Text.h"
#include "host/system/WinwordFolders.h"
#include "winword/DdeServer.h"
#include "winword/DocxEngine.h"
#include "winword/FallbackFolder.h"
#include "winword/FrameLog.h"
#include "winword/IdleExit.h"
#include "winword/LocaleName.h"
#include "winword/Options.h"
#include "winword/SaveQueue.h"
#include "winword/SocketKeeper.h"
#include "winword/WinwordWindow.h"
#include "winword/WordProcessor.h"
#include "winword/WriterEngine.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace winword {
namespace {

// Sets the program up, runs its event loop and saves what is left at the end. The socket is opened
// before the Qt application, the log and the engine, and the server takes it over once the
// processor is ready. While the loop runs, an ended conversation yields save requests, the queue
// carries them out, and settle passes each result to the processor and the log. After the loop,
// settle does the same for the remaining documents. The objects are locals that refer to one
// another, so the order of their declarations is also the order of their lifetimes.
constexpr const char* kService = "WINWORD";

// QT_QPA_PLATFORM counts as a display here because it names a Qt platform to use, which may need
// neither X nor Wayland. chooseEngine() asks more narrowly for Writer's window.
bool hasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("QT_QPA_PLATFORM") != nullptr;
}

// Gives an absolute folder that exists, made with its parents if need be, or an empty string with
// the reason in `error`. The caller tests for the empty string.
std::string chooseSaveFolder(const Options& options, std::string* error) {
    std::string folder = options.saveFolder;
    if (folder.empty()) {
        folder = host::system::winwordDefaultSaveFolder();
    }
    std::error_code failure;
    std::filesystem::path path = std::filesystem::absolute(folder, failure);
    if (!failure) {
        std::filesystem::create_directories(path, failure);
    }
    if (failure || !std::filesystem::is_directory(path)) {
        *error = "cannot use the save folder " + folder + ": " +
                 (failure ? failure.message() : "not a folder");
        return {};
    }
    // Normalised as text only, without following links: "/home/u/./a/../docs" becomes
    // "/home/u/docs".
    return path.lexically_normal().string();
}

// A report may quote a file name of up to a whole frame: its middle goes.
constexpr std::size_t kMaxReport = 16 * 1024;

// Tells of a problem on standard error, in the log and, when there is one, in the window. `window`
// is null when headless and again during the final saves.
void report(WinwordWindow* window, FrameLog& log, const std::string& whole) {
    const std::string text = host::system::withoutItsMiddle(whole, kMaxReport);
    std::fprintf(stderr, "winword: %s\n", text.c_str());
    log.event(text);
    if (window != nullptr) {
        window->addProblem(QString::fromStdString(text));
    }
}

// The engine the options or the user's setting choose; null with the reason when it cannot be.
std::unique_ptr<DocumentEngine> chooseEngine(const Options& options, bool headless,
                                             SaveRunner& saves, FrameLog& log, std::string* error) {
    // An engine given in the options wins; the configured one is not even read then, so a faulty
    // setting does no harm.
    std::optional<host::dde::WordProcessor> chosen = options.engine;
    if (!chosen) {
        chosen = host::dde::configuredWordProcessor(error);
        if (!chosen) {
            return nullptr;
        }
    }
    if (*chosen == host::dde::WordProcessor::Winword) {
        return std::make_unique<DocxEngine>(&saves);
    }
    WriterSettings settings;
    // Writer's window needs an X display (or Wayland's); Qt's own platforms are not one.
    settings.visible = !headless && (std::getenv("DISPLAY") != nullptr ||
                                     std::getenv("WAYLAND_DISPLAY") != nullptr);
    const auto runtime =
        host::dde::trustedRuntimeDirectory(host::dde::CreateMode::CreateIfMissing, error);
    if (!runtime) {
        return nullptr;
    }
    settings.runtimeFolder = *runtime + "/winword-writer";
    // The note holds a reference to the log, which therefore has to outlive the engine. In
    // runWinword() the log is declared before the processor that owns the engine, and so is
    // destroyed after it.
    if (log.isOpen()) {
        settings.note = [&log](const std::string& text) {
            log.event(text);
        };
    }
    if (const char* program = std::getenv(kLibreOfficeVariable); program != nullptr) {
        settings.program = program;
    }
    if (const char* limit = std::getenv(kWriterCallLimitVariable); limit != nullptr) {
        char* end = nullptr;
        errno = 0;
        const long seconds = std::strtol(limit, &end, 10);
        // The whole value must be a number in range: "90" passes, while "" (no digits), "90s"
        // (text left over), "0" and a number too large for long (errno is set) are refused. errno
        // is cleared first because strtol leaves it alone on success.
        if (end == limit || *end != '\0' || errno != 0 || seconds < 1 || seconds > 86400) {
            *error = std::string(kWriterCallLimitVariable) + " is a number of seconds from 1 to " +
                     "86400, not \"" + limit + "\"";
            return nullptr;
        }
        settings.callLimit = std::chrono::seconds(seconds);
    }
    // A folder left by an earlier run is used again, hence EEXIST is no failure. Mode 0700 keeps a
    // new one to the user alone.
    if (::mkdir(settings.runtimeFolder.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot make " + settings.runtimeFolder + ": " + std::strerror(errno);
        return nullptr;
    }
    return makeWriterEngine(settings, error);
}

} // namespace

// Returns 0 when all went well, 2 when the options, the environment, a folder, the log or the
// engine cannot be used, and 1 when the socket or signal pipe cannot be set up or a document could
// not be saved at the end.
int runWinword(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = parseOptions(arguments, &error);
    if (!options) {
        std::fprintf(stderr, "winword: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (!host::dde::takeFrameLimitFromEnvironment(&error)) {
        std::fprintf(stderr, "winword: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("%s\n", versionText().c_str());
        return 0;
    }
    const std::string saveFolder = chooseSaveFolder(*options, &error);
    if (saveFolder.empty()) {
        std::fprintf(stderr, "winword: %s\n", error.c_str());
        return 2;
    }

    // The socket comes first: the host opens its channel right after starting us.
    // Declared first, so that the lock is let go only after the socket is removed.
    std::unique_ptr<SocketKeeper> socketKeeper;
    // Once this listens, the system holds incoming connections until the server below accepts
    // them, so a client may connect while the rest is still starting.
    host::dde::UniqueFd listener;
    {
        auto path = host::dde::socketPath(kService, host::dde::CreateMode::CreateIfMissing, &error);
        if (!path) {
            std::fprintf(stderr, "winword: %s\n", error.c_str());
            return 1;
        }
        host::dde::UniqueFd serviceLock;
        switch (host::dde::listenUnixSocket(*path, listener, serviceLock, &error)) {
        case host::dde::ListenResult::Listening:
            socketKeeper = std::make_unique<SocketKeeper>(*path, std::move(serviceLock));
            break;
        case host::dde::ListenResult::AlreadyServed:
            std::fprintf(stderr, "winword: another winword already serves %s at %s\n", kService,
                         path->c_str());
            return 1;
        case host::dde::ListenResult::Failed:
            std::fprintf(stderr, "winword: cannot listen: %s\n", error.c_str());
            return 1;
        }
    }
    // Set up before the slower steps that follow; the notifier further down reads the pipe once
    // the event loop runs.
    if (!host::system::SignalPipe::install({SIGTERM, SIGINT, SIGHUP})) {
        std::perror("winword: pipe");
        return 1;
    }

    // A platform named in the options is enough for a window, even with no display in the
    // environment, but the headless option overrules both.
    const bool headless = options->headless || !(options->platformGiven || hasDisplay());
    std::unique_ptr<QCoreApplication> app = headless
                                                ? std::make_unique<QCoreApplication>(argc, argv)
                                                : std::make_unique<QApplication>(argc, argv);
    FrameLog log;
    if (!options->logFile.empty() && !log.open(options->logFile, &error)) {
        std::fprintf(stderr, "winword: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<WinwordWindow> window;
    // The window is captured by reference since it is made later: until then, and after its reset
    // at the end, the pointer is null and the text goes to standard error only.
    log.setWriteFailureReport([&window](const std::string& text) {
        std::fprintf(stderr, "winword: %s\n", text.c_str());
        if (window) {
            window->addProblem(QString::fromStdString(text));
        }
    });

    const std::string fallbackFolder = host::system::winwordFallbackFolder();
    // What a winword killed in the middle of a save left behind.
    for (const std::string& folder : {saveFolder, fallbackFolder}) {
        // This runs before the save queue exists, so no temporary file of this process's own saves
        // can be among those removed.
        for (const std::string& file : removeAbandonedTemporaries(folder)) {
            log.event("removed " + file + ", left by a save that never finished");
        }
    }
    // Declared before the engine, which may keep a pointer to it to run its saves; the processor
    // that takes over the engine is destroyed first.
    SaveQueue saves(saveFolder, fallbackFolder);
    std::unique_ptr<DocumentEngine> engine = chooseEngine(*options, headless, saves, log, &error);
    if (!engine) {
        std::fprintf(stderr, "winword: %s\n", error.c_str());
        return 2;
    }
    log.event("document engine: " + engine->name());
    WordProcessor processor(saveFolder, std::move(engine));
    DocumentInfo defaults;
    defaults.author = userName();
    defaults.language = languageFromEnvironment();
    defaults.paper = options->paper.value_or(paperFromEnvironment());
    processor.setDocumentDefaults(std::move(defaults));
    if (!headless) {
        window = std::make_unique<WinwordWindow>(processor);
    }
    // Both captures are references, so a failure reported after window.reset() finds a null window
    // rather than a deleted one.
    processor.setSaveFailureReport(
        [&](const std::string& text) { report(window.get(), log, text); });
    processor.setFallbackFolder(fallbackFolder);
    DdeServer server(std::move(listener), processor, log);
    if (window) {
        window->showAside();
        QObject::connect(&server, &DdeServer::documentsChanged, window.get(),
                         &WinwordWindow::scheduleRefresh);
    }
    // One ended conversation may yield several requests or none. They are moved to the queue, so
    // the server is free to answer others while the files are written.
    QObject::connect(&server, &DdeServer::conversationEnded, &saves,
                     [&](ConversationId id, ConversationEnd end) {
                         for (auto& request : processor.conversationEnded(id, end)) {
                             saves.enqueue(std::move(request));
                         }
                     });
    // What came of a save of a whole conversation's document or, at exit, of any: true when
    // nothing is lost.
    const auto settle = [&](const SaveRequest& request, const SaveResult& result) {
        // Asked before `ok`, because carryOut() sets both for a dropped document, and such a
        // result has no path to report.
        if (result.dropped) {
            processor.markDropped(request.number, request.revision);
            log.event("dropped " + request.baseName +
                      ", which was never finished and holds only its header line");
        } else if (result.ok) {
            processor.markSaved(request.number, request.revision, result.path);
            log.event("saved " + request.baseName +
                      (request.incomplete ? ", never finished," : "") + " as " + result.path);
            if (window) {
                window->addSaved(QString::fromStdString(result.path));
            }
        } else {
            // The failure is handed to the processor with its result and not logged here. The
            // false returned below matters only at exit, where it sets the status; the signal
            // connection ignores it.
            processor.markSaveFailed(request.number, request.revision, result);
        }
        return result.ok;
    };
    QObject::connect(&saves, &SaveQueue::saved, &saves, settle);

    // A cleaner of /tmp may take the socket file away: it is looked at now and then and at each
    // title query, and listened on anew.
    bool socketProblemShown = false;
    // Runs on the timer and on title queries, always on the main thread. `renewed` starts empty
    // and goes to the server only when the keeper has listened anew.
    const auto checkSocket = [&] {
        host::dde::UniqueFd renewed;
        std::string problem;
        switch (socketKeeper->check(renewed, problem)) {
        case SocketKeeper::Check::InPlace:
            return;
        case SocketKeeper::Check::Renewed:
            server.listenOn(std::move(renewed));
            report(window.get(), log,
                   "the socket " + socketKeeper->path() + " was gone or replaced; listening anew");
            socketProblemShown = false;
            return;
        case SocketKeeper::Check::Lost:
            server.stopListening();
            report(window.get(), log,
                   "another winword serves " + socketKeeper->path() +
                       " now; this one takes no new conversations");
            return;
        case SocketKeeper::Check::NotYet:
            // The check repeats for as long as the trouble lasts, so it is reported once; a
            // renewal clears the flag, and a later loss is reported again.
            if (!socketProblemShown) {
                report(window.get(), log,
                       "the socket " + socketKeeper->path() +
                           " was gone or replaced and cannot be listened on again yet: " + problem);
                socketProblemShown = true;
            }
            return;
        }
    };
    QTimer socketCheck;
    socketCheck.setInterval(options->socketCheckInterval);
    QObject::connect(&socketCheck, &QTimer::timeout, &server, checkSocket);
    QObject::connect(&server, &DdeServer::titlesAsked, &server, checkSocket);
    socketCheck.start();

    std::unique_ptr<IdleExit> idleExit;
    // Only a headless run ends by itself; with a window it stays until it is closed or told to
    // quit.
    if (headless && options->idleExit) {
        idleExit = std::make_unique<IdleExit>(*options->idleExit, [&] {
            // Both must hold: an open connection may still bring text, and a document not yet
            // saved would otherwise be cut short by the exit.
            return server.openConnections() == 0 && processor.everythingSaved();
        });
        QObject::connect(&server, &DdeServer::connectionOpened, idleExit.get(),
                         &IdleExit::activity);
        QObject::connect(&server, &DdeServer::conversationEnded, idleExit.get(),
                         &IdleExit::activity);
        // A finished save counts as activity too, so the idle time starts over after it.
        QObject::connect(&saves, &SaveQueue::saved, idleExit.get(), &IdleExit::activity);
        QObject::connect(idleExit.get(), &IdleExit::idle, app.get(), [&] {
            log.event("nothing left to do: ending");
            QCoreApplication::quit();
        });
    }
    // A signal makes the pipe readable, which ends the event loop as any other quit does, so the
    // final saves below still run.
    QSocketNotifier signalNotifier(host::system::SignalPipe::readEnd(), QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, app.get(),
                     &QCoreApplication::quit);

    QCoreApplication::exec();

    // No new conversations from here on; everything not yet saved is saved now, and what a
    // conversation still open was making is kept as incomplete.
    socketCheck.stop();
    server.stopListening();
    // Delivers the results of running saves to settle before the unsaved documents are listed;
    // otherwise one whose save had just succeeded could be listed and saved twice.
    saves.finish();
    int status = 0;
    window.reset(); // reports from here on go to standard error and the log only
    // The event loop has ended, so these saves run here one after another. A failure sets the
    // status but does not stop the loop: the other documents still get their turn. A dropped one
    // counts as success.
    for (const auto& request : processor.unsavedDocuments()) {
        if (!settle(request, carryOut(request, saveFolder, fallbackFolder))) {
            status = 1;
        }
    }
    return status;
}

} // namespace winword
