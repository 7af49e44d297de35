// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "ProgramVersion.h"

#include <QCommandLineParser>
#include <QStringList>

namespace app {

namespace {

// The options of both commands; `parse` tells them apart afterwards.
struct Options {
    QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
    QCommandLineOption version{"version", "Show the version and exit."};
    QCommandLineOption work{"work", "The working directory, alias WORK (default: the current one).",
                            "DIR"};
    QCommandLineOption fields{"fields",
                              "export: the fields to export, in this order (default: every "
                              "field the table offers).",
                              "NAME,..."};
    QCommandLineOption out{"out",
                           "export: also save the document as FILE, which must not exist and "
                           "must have an extension the word processor writes (.docx); - writes "
                           "the document to standard output instead, and its path to standard "
                           "error.",
                           "FILE.docx"};
    QCommandLineOption progress{"progress",
                                "export: show the progress line also when standard error is "
                                "not a terminal (a line for each change)."};
    QCommandLineOption wordProcessor{
        "word-processor",
        "export: the word processor that a winword started by this run drives: winword (its "
        "own .docx) or writer (LibreOffice Writer). Default: the word in "
        "$XDG_CONFIG_HOME/ddexport/word-processor, else winword.",
        "NAME"};
    QCommandLineOption platform{"platform", "The form's window: Qt's platform plugin.", "NAME"};

    // Shared by helpText and parseCommandLine, so that the help lists exactly the options the
    // parser accepts. A new option has to join the list here as well as the members above.
    void addTo(QCommandLineParser& parser) const {
        // Qt's own options are spelt with one dash ("-platform offscreen").
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version, work, fields, out, progress, wordProcessor, platform});
    }
};

// The parser sees every argument byte for byte, one character a byte (the option names are
// ASCII), so that a path comes back exactly as given, valid UTF-8 or not.
QString fromBytes(const std::string& bytes) {
    // Latin-1 maps each byte to the character of the same number, so 0xE9 becomes U+00E9 and no
    // byte is lost.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The inverse of fromBytes. It is exact only for characters up to U+00FF, which is all that
// fromBytes makes.
std::string bytesOf(const QString& text) {
    return text.toLatin1().toStdString();
}

// Texts for the form: what is not UTF-8 in them cannot be typed anyway.
std::string textOf(const QString& text) {
    // First gets the original bytes back, then reads them as UTF-8: an é given as C3 A9 is two
    // characters in the parser and one here. Invalid sequences become replacement characters, so
    // this must not be used for paths.
    return QString::fromUtf8(text.toLatin1()).toStdString();
}

// Keeps empty parts and does not trim: "A,,B" gives three names, the middle one empty, and an
// empty list gives one empty name. parseCommandLine relies on this to refuse them.
std::vector<std::string> splitFields(const QString& list) {
    std::vector<std::string> names;
    for (const QString& name : list.split(',')) {
        names.push_back(textOf(name));
    }
    return names;
}

} // namespace

std::string usage() {
    return "usage: ddexport [--work DIR]\n"
           "       ddexport export TABLE [--fields NAME,...] [--work DIR] [--out FILE.docx|-] "
           "[--progress]\n"
           "                       [--word-processor winword|writer]\n";
}

std::string helpText() {
    QCommandLineParser parser;
    Options().addTo(parser);
    // Qt's text starts with a usage line of its own; ours has both commands.
    const QString qtText = parser.helpText();
    const QString options = qtText.mid(qtText.indexOf("Options:"));
    return usage() +
           "\nWithout a command: the export form in a window. export: the same form without a\n"
           "window, for scripts; it prints the path of the saved document.\n\n" +
           options.toStdString();
}

std::string versionText() {
    return program_version::versionText("ddexport");
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error) {
    // QCommandLineParser takes the first word as the program's name and skips it; without this
    // entry the first real argument would be lost.
    QStringList words{"ddexport"};
    for (const std::string& argument : arguments) {
        words.push_back(fromBytes(argument));
    }
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    // parse() only reports failure, where process() would print and end the program itself.
    // Unknown options and missing values fail here, even beside --help.
    if (!parser.parse(words)) {
        error = bytesOf(parser.errorText());
        return std::nullopt;
    }
    CommandLine line;
    line.help = parser.isSet(options.help);
    line.version = parser.isSet(options.version);
    // Returns before the checks below, so --help or --version succeeds even with a missing table
    // or surplus arguments; the other members keep their defaults.
    if (line.help || line.version) {
        return line;
    }
    QStringList positional = parser.positionalArguments();
    // The command is the first argument that is no option, so "--work /d export T" works as well
    // as "export T --work /d".
    if (!positional.isEmpty() && positional.front() == "export") {
        line.exportCommand = true;
        positional.pop_front();
        if (positional.isEmpty()) {
            error = "the export command needs a table";
            return std::nullopt;
        }
        // Taking the table off the list leaves only surplus arguments for the next check.
        line.table = textOf(positional.takeFirst());
    }
    // Reached with a second table after export, or with any argument when the command is missing:
    // "ddexport T.DB" is refused rather than taken as a table.
    if (!positional.isEmpty()) {
        error = "unexpected argument: " + bytesOf(positional.front());
        return std::nullopt;
    }
    line.workDir = bytesOf(parser.value(options.work));
    line.platformGiven = parser.isSet(options.platform);
    // Refused rather than ignored, so that a forgotten "export" does not open the form with these
    // options silently dropped.
    for (const QCommandLineOption* exportOnly :
         {&options.fields, &options.out, &options.progress, &options.wordProcessor}) {
        if (parser.isSet(*exportOnly) && !line.exportCommand) {
            error =
                "--" + exportOnly->names().front().toStdString() + " belongs to the export command";
            return std::nullopt;
        }
    }
    // isSet tells an absent option, which leaves `fields` without a value, from an empty list,
    // which is an error.
    if (parser.isSet(options.fields)) {
        line.fields = splitFields(parser.value(options.fields));
        for (const std::string& name : *line.fields) {
            if (name.empty()) {
                error = "--fields holds an empty field name";
                return std::nullopt;
            }
        }
    }
    if (parser.isSet(options.wordProcessor)) {
        const std::string name = parser.value(options.wordProcessor).toStdString();
        line.wordProcessor = host::dde::wordProcessorNamed(name);
        if (!line.wordProcessor) {
            error = "--word-processor is winword or writer, not " + name;
            return std::nullopt;
        }
    }
    line.out = bytesOf(parser.value(options.out));
    line.progress = parser.isSet(options.progress);
    return line;
}

} // namespace app
