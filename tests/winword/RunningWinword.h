// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

// A real winword for one test: its own socket directory (XDG_RUNTIME_DIR, also set for this
// test process so that the client finds it), its own save folder and its own data folder
// (XDG_DATA_HOME), which holds the fallback folder for failed saves.
class RunningWinword {
public:
    RunningWinword();
    ~RunningWinword();

    // Sets a variable of winword's environment for the next start.
    void setEnvironment(const QString& name, const QString& value);
    // Starts winword headless and waits until it answers on its socket.
    bool start(const QStringList& extraArguments = {});
    // Ends it as a user would (SIGTERM: it saves what is unsaved) and waits for its exit.
    bool stop();
    // Ends it at once, without any chance to clean up.
    void kill();

    QString saveFolder() const { return save_.path(); }
    QString savedFile(const QString& name) const { return save_.filePath(name); }
    // Waits until `name` appears in the save folder.
    bool waitForSavedFile(const QString& name,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    QString runtimeFolder() const { return runtime_.path(); }
    QString fallbackFolder() const { return data_.path() + "/winword/unsaved"; }
    QString socketPath() const { return runtime_.path() + "/dde/WINWORD"; }
    QString standardError();
    // Whether winword writes `text` to its standard error within 20 s.
    bool standardErrorShows(const QString& text);
    QProcess& process() { return process_; }

    static QString program();
    // The LibreOffice processes that keep their profile in this winword's runtime folder.
    std::vector<int> officeProcesses() const;

private:
    QTemporaryDir runtime_;
    QTemporaryDir save_;
    QTemporaryDir data_;
    QProcess process_;
    QByteArray stderr_;
};

// Reads a .docx with pandoc and gives the cells of its first table, row by row (heading row
// first), each cell as plain text: spaces for pandoc's spaces, "\n" for its line breaks.
struct PandocTable {
    int headingRows = 0;
    std::vector<std::vector<std::string>> rows;
    std::string error;
};
PandocTable readTableWithPandoc(const QString& docxPath);
// Reads a .docx with LibreOffice (converted to flat ODF) and gives the cells of its first
// table, row by row, each cell as plain text with "\n" for its line breaks.
PandocTable readTableWithLibreOffice(const QString& docxPath);
// Reads a .docx with python3-docx and gives the text of each cell of its first table (tabs
// as "\t", line breaks as "\n").
PandocTable readTableWithPythonDocx(const QString& docxPath);
// Reads the content.xml of a .odt and gives the cells of its first table, as above.
PandocTable readOdtTable(const QString& odtPath);
// The document's title and whether its first table's first row repeats on each page: read
// with python3-docx from a .docx, from meta.xml and content.xml of a .odt.
struct TitleAndHeading {
    std::string title;
    bool headingRepeats = false;
    std::string error;
};
TitleAndHeading readTitleAndHeading(const QString& path);
// All paragraphs outside tables, as plain text.
std::vector<std::string> readParagraphsWithPandoc(const QString& docxPath, std::string* error);

} // namespace testing_support
