// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>

namespace host::system {

enum FileBrowserTypes { fbAllTables = 1, fbParadox = 2, fbDBase = 4 };

// What the caller asks of the file browser and what it answers.
struct FileBrowserInfo {
    std::string FileFilters = "*.DB*";
    int AllowableTypes = fbAllTables;
    std::string alias; // answer: "WORK", another alias, or an absolute directory ending in "/"
    std::string path;  // answer: the directories below the alias, ending in "/"; may be ""
};

// How a chosen file is reported: a file under the working directory gives the alias "WORK"
// and the path below it; one under an alias's directory that alias (the deepest one); any
// other file its absolute directory (starting and ending with "/") as the alias and path "".
struct BrowserChoice {
    std::string name; // the file name, e.g. "CUSTOMER.DB"
    std::string alias;
    std::string path;
};
BrowserChoice describeChoice(const std::string& file, const std::string& workDir,
                             const std::map<std::string, std::string>& aliases);

// The host's file browser for tables.
class FileBrowser {
public:
    virtual ~FileBrowser() = default;
    // True when a table was chosen: its name in `chosen`, its place in info.alias and info.path.
    virtual bool fileBrowser(std::string& chosen, FileBrowserInfo& info) = 0;
};

// A test double with a canned answer: the file to choose, or nothing (the user cancels).
class ScriptedFileBrowser final : public FileBrowser {
public:
    ScriptedFileBrowser(std::string workDir, std::map<std::string, std::string> aliases = {})
        : workDir_(std::move(workDir)), aliases_(std::move(aliases)) {}

    void choose(std::string file) { next_ = std::move(file); }
    void cancel() { next_.reset(); }
    bool fileBrowser(std::string& chosen, FileBrowserInfo& info) override;

    int calls() const { return calls_; }
    const FileBrowserInfo& lastRequest() const { return last_; }

private:
    std::string workDir_;
    std::map<std::string, std::string> aliases_;
    std::optional<std::string> next_;
    FileBrowserInfo last_;
    int calls_ = 0;
};

} // namespace host::system
