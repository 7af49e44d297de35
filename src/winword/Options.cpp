// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/Options.h"

#include "ProgramVersion.h"
#include "host/system/TestBound.h"
#include "host/system/WinwordFolders.h"
#include "winword/WriterEngine.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace winword {

namespace {

// Turns the command line and a few environment variables into Options, or into a reason for
// refusing them. Switches holds the option definitions in one place, so that parseOptions and
// helpText set up the same parser. parseOptions first lets Qt split the words, then checks the
// values one after another and stops at the first bad one. Paper and engine stay empty when not
// given, which leaves the choice to the caller. Help and version are only noted as flags, so a bad
// option beside them still makes the parse fail.
struct Switches {
    QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
    QCommandLineOption version{"version", "Show the version and exit."};
    QCommandLineOption saveDir{"save-dir",
                               "Where documents are saved (default: $WINWORD_SAVE_DIR, else the "
                               "documents folder).",
                               "DIR"};
    QCommandLineOption log{"log", "Log every frame received and its answer.", "FILE"};
    QCommandLineOption headless{"headless", "Show no window (also when there is no display)."};
    QCommandLineOption idleExit{"idle-exit",
                                "Without a window: end once every document is saved and no "
                                "conversation has come for SECONDS.",
                                "SECONDS"};
    QCommandLineOption paper{"paper",
                             "The paper of new documents: a4 or letter (default: from the "
                             "locale, LC_PAPER, else LC_ALL or LANG).",
                             "a4|letter"};
    // The option is there whether or not the writer engine is built in; only its help text
    // differs.
    QCommandLineOption engine{
        "engine",
        QString("The document engine: winword (its own .docx, the default) or writer "
                "(LibreOffice Writer%1). Default: the word in "
                "$XDG_CONFIG_HOME/ddexport/word-processor.")
            .arg(winword::writerEngineBuilt() ? "" : "; not available in this build"),
        "NAME"};
    // Qt's own option, spelt with one dash ("-platform offscreen").
    QCommandLineOption platform{"platform", "The window: Qt's platform plugin.", "NAME"};

    void addTo(QCommandLineParser& parser) const {
        // By default Qt reads "-platform" as a row of one-letter options, -p -l -a and so on; this
        // mode makes it the long option.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions(
            {help, version, saveDir, log, headless, idleExit, paper, engine, platform});
    }
};

// A test's bound of milliseconds from `variable`, as much of it as a timer holds (an int): a
// time so long is as good as none anyway.
bool timerBoundFromEnvironment(const char* variable,
                               std::optional<std::chrono::milliseconds>& value,
                               std::string* error) {
    // Read as 64 bits and cut down afterwards: 3000000000 becomes 2147483647 instead of wrapping
    // to a negative time.
    std::optional<std::int64_t> given;
    if (!host::system::testBoundFromEnvironment(variable, "milliseconds", given, error)) {
        return false;
    }
    // Without a bound, value stays as the caller had it, so an empty optional still means that the
    // variable gave nothing.
    if (given) {
        value = std::chrono::milliseconds(
            std::min<std::int64_t>(*given, std::numeric_limits<int>::max()));
    }
    return true;
}

} // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string* error) {
    // Qt takes the first word for the program's name and skips it. The arguments come without one,
    // so it is put in front; otherwise the first real argument would be lost.
    QStringList words{"winword"};
    for (const std::string& argument : arguments) {
        words.push_back(QString::fromStdString(argument));
    }
    QCommandLineParser parser;
    const Switches switches;
    switches.addTo(parser);
    // parse() reports a mistake by returning false, where process() would print it and end the
    // program.
    if (!parser.parse(words)) {
        *error = parser.errorText().toStdString();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = "unexpected argument: " + parser.positionalArguments().front().toStdString();
        return std::nullopt;
    }
    Options options;
    options.help = parser.isSet(switches.help);
    options.version = parser.isSet(switches.version);
    // The variable is read before --save-dir so that the option replaces it. Set but empty, it
    // leaves saveFolder empty, which stands for the documents folder.
    if (const char* folder = std::getenv(host::system::kWinwordSaveFolderVariable);
        folder != nullptr) {
        options.saveFolder = folder;
    }
    if (parser.isSet(switches.saveDir)) {
        options.saveFolder = parser.value(switches.saveDir).toStdString();
    }
    // An option that was not given has the empty string as its value, so no isSet test is needed
    // here.
    options.logFile = parser.value(switches.log).toStdString();
    options.headless = parser.isSet(switches.headless);
    // Only the fact that it was given is kept; the plugin's name is not read here.
    options.platformGiven = parser.isSet(switches.platform);
    if (parser.isSet(switches.idleExit)) {
        bool number = false;
        const int seconds = parser.value(switches.idleExit).toInt(&number);
        // A timer holds an int of milliseconds: past that the quiet time wrapped round.
        constexpr int kMaxSeconds = std::numeric_limits<int>::max() / 1000;
        // The limit is 2147483647 / 1000 = 2147483 seconds. That makes 2147483000 ms, which still
        // fits an int; one second more would not. The number flag is false for text such as "abc"
        // or "1.5".
        if (!number || seconds < 1 || seconds > kMaxSeconds) {
            *error = "--idle-exit needs a whole number of seconds, from 1 to " +
                     std::to_string(kMaxSeconds) + " (some 24 days)";
            return std::nullopt;
        }
        options.idleExit = std::chrono::seconds(seconds);
        // The variable counts only together with --idle-exit: it replaces the option's seconds but
        // does not switch the idle exit on, and the seconds must be valid all the same.
        std::optional<std::chrono::milliseconds> quiet;
        if (!timerBoundFromEnvironment(kIdleExitMillisecondsVariable, quiet, error)) {
            return std::nullopt;
        }
        if (quiet) {
            options.idleExit = *quiet;
        }
    }
    // Unlike the idle bound, this one is read on every successful pass, whatever options were
    // given; a bad value fails the parse.
    std::optional<std::chrono::milliseconds> socketCheck;
    if (!timerBoundFromEnvironment(kSocketCheckVariable, socketCheck, error)) {
        return std::nullopt;
    }
    if (socketCheck) {
        options.socketCheckInterval = *socketCheck;
    }
    if (parser.isSet(switches.paper)) {
        options.paper = parsePaper(parser.value(switches.paper).toStdString());
        // A word that parsePaper does not know has to fail here, since an empty paper would pass
        // for an option not given and the locale would decide.
        if (!options.paper) {
            *error = "--paper takes a4 or letter";
            return std::nullopt;
        }
    }
    if (parser.isSet(switches.engine)) {
        const std::string name = parser.value(switches.engine).toStdString();
        options.engine = host::dde::wordProcessorNamed(name);
        if (!options.engine) {
            *error = "--engine is winword or writer, not " + name;
            return std::nullopt;
        }
    }
    return options;
}

std::string usage() {
    return "usage: winword [--save-dir DIR] [--log FILE] [--headless] [--idle-exit SECONDS]\n"
           "               [--paper a4|letter]\n"
           "               [--engine winword|writer]\n";
}

std::string helpText() {
    QCommandLineParser parser;
    Switches().addTo(parser);
    // Qt's text starts with a usage line of its own.
    const QString qtText = parser.helpText();
    // Cutting at "Options:" drops Qt's usage line, so that the one from usage() is the only one
    // shown.
    return usage() +
           "Serves the DDE service WINWORD and saves every new document as DocumentN.docx\n"
           "in the save folder; with the writer engine each document is also open in\n"
           "LibreOffice Writer.\n\n" +
           qtText.mid(qtText.indexOf("Options:")).toStdString();
}

std::string versionText() {
    return program_version::versionText("winword");
}

} // namespace winword
