// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WriterOffice.h"

#include <cerrno>
#include <chrono>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <osl/file.hxx>
#include <rtl/ustring.hxx>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace winword {

namespace {

using namespace css;
using rtl::OUString;
using rtl::OUStringToOString;
using uno::Reference;
using uno::UNO_QUERY_THROW;

using Properties = uno::Sequence<beans::PropertyValue>;

Properties properties(std::initializer_list<beans::PropertyValue> values) {
    return Properties(values.begin(), static_cast<sal_Int32>(values.size()));
}

// The length goes along, so `utf8` need not end in a null character.
OUString toOUString(std::string_view utf8) {
    return OUString(utf8.data(), static_cast<sal_Int32>(utf8.size()), RTL_TEXTENCODING_UTF8);
}

OUString toOUString(const std::u16string& text) {
    return OUString(reinterpret_cast<const sal_Unicode*>(text.data()),
                    static_cast<sal_Int32>(text.size()));
}

// The copy is made from a C string, so it ends at the first null character in `text`.
std::string toUtf8(const OUString& text) {
    return OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

OUString fileUrl(const std::string& path) {
    OUString url;
    osl::FileBase::getFileURLFromSystemPath(toOUString(path), url);
    return url;
}

beans::PropertyValue property(const char* name, uno::Any value) {
    beans::PropertyValue result;
    result.Name = OUString::createFromAscii(name);
    result.Value = std::move(value);
    return result;
}

// A cursor moves at most this many characters a call.
constexpr std::size_t kMaxStep = 32767;

// goRight() takes a 16-bit count, so a long way is cut into steps: 70000 becomes 32767, 32767 and
// 4466. `false` moves without selecting.
void moveRight(const Reference<text::XTextCursor>& cursor, std::size_t count) {
    while (count > 0) {
        const auto step = static_cast<sal_Int16>(std::min(count, kMaxStep));
        cursor->goRight(step, false);
        count -= static_cast<std::size_t>(step);
    }
}

// The cursor to the start of paragraph `index`.
void gotoParagraph(const Reference<text::XParagraphCursor>& cursor, std::size_t index) {
    // Starting from the top makes the result independent of where the cursor stood. The walk costs
    // one call into LibreOffice for each paragraph passed.
    cursor->gotoStart(false);
    for (std::size_t i = 0; i < index; ++i) {
        cursor->gotoNextParagraph(false);
    }
}

// The document's controllers locked for as long as it lives: no layout nor painting until then.
class ControllersLocked {
public:
    // If lockControllers() throws, the object was never made and its destructor does not run, so
    // an unlock is tried only after a lock that worked.
    explicit ControllersLocked(Reference<frame::XModel> model) : model_(std::move(model)) {
        model_->lockControllers();
    }
    ~ControllersLocked() {
        try {
            model_->unlockControllers();
        } catch (const uno::Exception&) {
            // The document or its LibreOffice went meanwhile: the call that follows says so.
        }
    }
    // A copy would unlock a second time what was locked once.
    ControllersLocked(const ControllersLocked&) = delete;
    ControllersLocked& operator=(const ControllersLocked&) = delete;

private:
    Reference<frame::XModel> model_;
};

// connect() compares this very text to recognise the restart status, so both sides must get it
// from here.
std::string describeExit(int code) {
    return "exit status " + std::to_string(code);
}

// Never empty, since endedProcess() uses the empty string for a process that has not ended.
std::string describe(int status) {
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return describeExit(WEXITSTATUS(status));
}

constexpr int kRestartStatus = 81;
// Restarts after the first start, so at most four starts, all within the one start limit.
constexpr int kMaxRestarts = 3;

} // namespace

// `settings` is moved from first, so the pipe name is taken from `settings_`; that member must
// stay declared before `pipeName_`.
WriterOffice::WriterOffice(WriterSettings settings)
    : settings_(std::move(settings)), pipeName_(writerPipeName(settings_.runtimeFolder)) {}

WriterOffice::~WriterOffice() {
    // The cheap local checks come first; holdsDocuments() calls into LibreOffice and is asked only
    // about a process of ours that still runs.
    if (settings_.visible && started_ != 0 && endedProcess().empty() && holdsDocuments()) {
        // The documents in Writer's windows are the user's now, edits and all: LibreOffice is
        // left to them, and they close it as any Writer.
        desktop_.clear();
        remote_.clear();
        // The process is neither ended nor waited for. It can outlive winword because start() asks
        // for no death signal when a window is shown.
        return;
    }
    // Only a LibreOffice that this object started is told to quit; with one that was found,
    // `started_` is 0 and just the references are dropped.
    if (desktop_.is() && started_ != 0 && endedProcess().empty()) {
        try {
            desktop_->terminate();
        } catch (const uno::Exception&) {
            // It went anyway, or it will be killed below.
        }
    }
    desktop_.clear();
    remote_.clear();
    endStartedProcess();
}

// Tries the pipe first, and only if nothing answers there starts a process and polls both the
// process and the pipe until one of them settles the matter. On return `remote_` and `desktop_`
// are set; every other way out is an OfficeFailure.
void WriterOffice::connect() {
    // The local context is made once and kept for later connects. The variable has to be set
    // before the bootstrap reads it, and the final 0 leaves a value already in the environment
    // alone.
    if (!local_.is()) {
        // The type and service libraries of the office this winword was built against.
        ::setenv("URE_BOOTSTRAP",
                 "vnd.sun.star.pathname:" DDEXPORT_LIBREOFFICE_PROGRAM "/fundamentalrc", 0);
        try {
            local_ = cppu::defaultBootstrap_InitialComponentContext();
        } catch (const uno::Exception& e) {
            throw OfficeFailure{Lost::Office,
                                "LibreOffice's UNO runtime cannot be loaded: " + toUtf8(e.Message)};
        }
    }
    if (tryConnect()) {
        return;
    }
    start();
    int restarts = 0;
    // Set once, so that restarts share the limit instead of each getting a new one. The steady
    // clock keeps it right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + settings_.startLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // abandon() may come from another thread during the wait; its reason is then the one to
        // report.
        if (abandoned_) {
            throw OfficeFailure{Lost::Office, abandonReason_};
        }
        // The process is looked at before the pipe, so that a LibreOffice that dies early is
        // reported with its status at once and not as a timeout.
        if (const std::string ended = endedProcess(); !ended.empty()) {
            // A new profile's first start ends with this status and asks to be started again
            // (LibreOffice's own launcher does the same).
            if (ended == describeExit(kRestartStatus) && restarts++ < kMaxRestarts) {
                // start() also clears the old end status; otherwise the next round would read 81
                // again and use up the restarts. The count lets the values 0, 1 and 2 pass, so a
                // fourth such exit is a failure.
                start();
                continue;
            }
            throw OfficeFailure{Lost::Office, "LibreOffice (" + settings_.program +
                                                  ") ended while starting: " + ended};
        }
        if (tryConnect()) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Abandoning kills the process that was too slow and makes later failures carry the same
    // reason. If another thread abandoned first, its reason stays and is the one thrown.
    abandon("LibreOffice did not answer within " + std::to_string(settings_.startLimit.count()) +
            " s of its start");
    throw OfficeFailure{Lost::Office, abandonReason_};
}

// False means that nobody listens yet and connect() may start a process or go on polling. An
// exception means that waiting would not help, and ends connect().
bool WriterOffice::tryConnect() {
    // The pipe must be a socket of this user's: a LibreOffice of someone else's is never used.
    const std::string pipe = "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_" + pipeName_;
    // lstat() judges the path itself and follows no symbolic link, so a link to some other socket
    // fails the check below.
    struct stat info {};
    if (::lstat(pipe.c_str(), &info) != 0) {
        return false;
    }
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid()) {
        throw OfficeFailure{Lost::Office,
                            pipe + " is not a pipe of this user's: LibreOffice is not used"};
    }
    // The URL names the transport, the protocol and the object wanted. All three have to match the
    // --accept argument that start() gives.
    try {
        const Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local_);
        const Reference<uno::XInterface> remote = resolver->resolve(
            "uno:pipe,name=" + toOUString(pipeName_) + ";urp;StarOffice.ComponentContext");
        remote_.set(remote, UNO_QUERY_THROW);
        desktop_ = frame::Desktop::create(remote_);
        return true;
    } catch (const connection::NoConnectException&) {
        return false; // an old pipe, or one not open yet
    } catch (const uno::Exception& e) {
        // This handler must stay behind the one for NoConnectException, which is a uno::Exception
        // as well: caught here first, a pipe not open yet would end the wait.
        throw OfficeFailure{Lost::Office,
                            "LibreOffice does not answer on its pipe: " + toUtf8(e.Message)};
    }
}

// Returns as soon as the child is forked, with `started_` set; whether LibreOffice really comes up
// is for connect() to find out.
void WriterOffice::start() {
    // Checked here because a failed exec in the child shows only as exit status 127, without the
    // reason.
    if (::access(settings_.program.c_str(), X_OK) != 0) {
        throw OfficeFailure{Lost::Office, "LibreOffice is not installed: " + settings_.program +
                                              ": " + std::strerror(errno)};
    }
    const std::string profile = settings_.runtimeFolder + "/profile";
    std::vector<std::string> words{settings_.program};
    if (!settings_.visible) {
        words.emplace_back("--headless");
    }
    for (const char* word : {"--norestore", "--nologo", "--nodefault", "--nolockcheck"}) {
        words.emplace_back(word);
    }
    // This option takes a URL, not a plain path.
    words.push_back("-env:UserInstallation=" + toUtf8(fileUrl(profile)));
    words.push_back("--accept=pipe,name=" + pipeName_ + ";urp;StarOffice.ComponentContext");
    // The pointers lead into the strings of `words`, which must not be changed or go away before
    // the exec.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // Looked up before the fork: the child only makes calls that are safe there.
    const std::string path = settings_.program;
    const bool visible = settings_.visible;
    // The flag closes this descriptor at the exec. The copies that dup2() makes do not inherit the
    // flag, so the child's three standard streams stay open on /dev/null.
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    // The new group's number is the child's pid, which is what lets kill(-pid) in abandon() and
    // endStartedProcess() reach LibreOffice's own children too.
    if (pid == 0) {
        // A group of its own. Without a window it dies with this thread: a winword that is
        // killed leaves no hidden LibreOffice behind. (With one, it holds the user's work.)
        ::setpgid(0, 0);
        if (!visible) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // If winword ended between the fork and the prctl(), the death signal would never
            // come. A changed parent pid shows that case.
            if (::getppid() != parent) {
                ::_exit(127);
            }
        }
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            ::dup2(devNull, fd);
        }
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    // Kept before close(), which may overwrite errno.
    const int forkError = errno;
    ::close(devNull);
    if (pid < 0) {
        throw OfficeFailure{Lost::Office, std::string("LibreOffice cannot be started: ") +
                                              std::strerror(forkError)};
    }
    // Under the lock because abandon() reads both from other threads. The old status has to go
    // with the old pid, or the new process would count as ended.
    const std::lock_guard lock(processMutex_);
    started_ = pid;
    endStatus_.clear();
}

// Does not wait. The status is remembered because a child can be reaped only once: a second
// waitpid() for it would fail and the end would be lost.
std::string WriterOffice::endedProcess() {
    const std::lock_guard lock(processMutex_);
    if (started_ == 0) {
        return {};
    }
    if (endStatus_.empty()) {
        int status = 0;
        // With WNOHANG the result is 0 while the child still runs, and its pid once it has ended.
        if (::waitpid(started_, &status, WNOHANG) == started_) {
            endStatus_ = describe(status);
        }
    }
    return endStatus_;
}

void WriterOffice::endStartedProcess() {
    pid_t pid = 0;
    {
        const std::lock_guard lock(processMutex_);
        // Only copied under the lock: endedProcess() takes the same mutex, and holding it across
        // that call would deadlock.
        pid = started_;
    }
    if (pid == 0) {
        return;
    }
    // A few seconds to end after terminate(), then the whole group goes.
    for (int i = 0; i < 50 && endedProcess().empty(); ++i) {
        // Fifty waits of 100 ms, so five seconds at most.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(-pid, SIGKILL);
    // Not reaped yet: after SIGKILL a blocking wait collects the child, so that no zombie stays
    // behind.
    if (endedProcess().empty()) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    const std::lock_guard lock(processMutex_);
    started_ = 0;
}

void WriterOffice::abandon(const std::string& why) {
    // The first caller wins; later ones change neither the reason nor the process.
    if (abandoned_.exchange(true)) {
        return;
    }
    abandonReason_ = why;
    pid_t pid = 0;
    {
        const std::lock_guard lock(processMutex_);
        // Once the child is reaped its pid may belong to another process, so it is no longer a
        // target.
        pid = endStatus_.empty() ? started_ : 0;
    }
    if (pid != 0) {
        ::kill(-pid, SIGKILL);
        // The death of the process breaks the pipe, which ends the calls waiting on it.
        return;
    }
    // An office we found: dropping the bridge ends every call waiting on it.
    if (local_.is()) {
        try {
            const auto bridges = bridge::BridgeFactory::create(local_)->getExistingBridges();
            for (const auto& bridge : bridges) {
                Reference<lang::XComponent>(bridge, uno::UNO_QUERY_THROW)->dispose();
            }
        } catch (const uno::Exception&) {
            // Already gone.
        }
    }
}

// A LibreOffice that fails to answer counts as holding nothing, so the destructor goes on to end
// it.
bool WriterOffice::holdsDocuments() {
    try {
        return desktop_.is() && desktop_->getComponents()->createEnumeration()->hasMoreElements();
    } catch (const uno::Exception&) {
        return false;
    }
}

// Asks from the widest loss to the narrowest: abandoned, process ended, office silent, and only
// then the document alone.
OfficeFailure WriterOffice::failure(const std::string& what, CallOn on) {
    if (abandoned_) {
        return {Lost::Office, abandonReason_};
    }
    // A killed office takes a moment to be reaped after its pipe broke.
    for (int i = 0; i < 20 && started_ != 0; ++i) {
        // Up to two seconds of polling. With a started LibreOffice that is still alive the whole
        // time passes before the next test; with a found one the loop is skipped.
        if (const std::string ended = endedProcess(); !ended.empty()) {
            return {Lost::Office, "LibreOffice ended during the work (" + ended + ")"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    bool officeAnswers = false;
    try {
        // A small call as a probe: if the desktop still answers, the failed call cost no more than
        // its document.
        officeAnswers = desktop_.is() && desktop_->getComponents().is();
    } catch (const uno::Exception&) {
    }
    if (!officeAnswers) {
        return {Lost::Office, "LibreOffice no longer answers (" + what + ")"};
    }
    if (on == CallOn::Document) {
        return {Lost::Document, "the document was closed in LibreOffice Writer (" + what + ")"};
    }
    return {Lost::Document, "LibreOffice Writer: " + what};
}

OfficeDocument WriterOffice::newDocument() {
    // The first document makes the connection, so no separate connect() is needed before it.
    if (!desktop_.is()) {
        connect();
    }
    const Properties arguments = properties({property("Hidden", uno::Any(!settings_.visible))});
    const Reference<lang::XComponent> component =
        desktop_->loadComponentFromURL("private:factory/swriter", "_blank", 0, arguments);
    OfficeDocument made;
    // Throws when the component is not a text document, so `document` is never left null here.
    made.document.set(component, UNO_QUERY_THROW);
    // No one undoes an export step by step; the undo list would only cost memory.
    Reference<document::XUndoManagerSupplier>(component, UNO_QUERY_THROW)->getUndoManager()->lock();
    made.cursor = made.document->getText()->createTextCursor();
    return made;
}

// `false` inserts without replacing what the cursor covers. Writer turns each '\r' of the text
// into a new paragraph and each '\n' into a line break.
void WriterOffice::append(OfficeDocument& document, const std::u16string& text) {
    document.document->getText()->insertString(Reference<text::XTextRange>(document.cursor.get()),
                                               toOUString(text), false);
}

void WriterOffice::insertAt(OfficeDocument& document, WriterPosition at,
                            const std::u16string& text) {
    // Another interface of the same cursor, not a second one: moving it moves `document.cursor`,
    // where append() then inserts. For paragraph 2, column 5 that is two paragraphs down from the
    // start and five to the right.
    const Reference<text::XParagraphCursor> cursor(document.cursor, UNO_QUERY_THROW);
    gotoParagraph(cursor, at.paragraph);
    moveRight(document.cursor, at.column);
    append(document, text);
}

// Masks the surplus tabs, selects the paragraphs with the view cursor, has Writer's own command
// convert the selection, then adds missing columns and puts the tabs back. The controller is
// needed because the command works on the selection in a view.
void WriterOffice::makeTable(OfficeDocument& document, const TableOrder& order) {
    const Reference<frame::XModel> model(document.document, UNO_QUERY_THROW);
    const Reference<frame::XController> controller = model->getCurrentController();
    const Reference<text::XText> body = document.document->getText();
    const Reference<text::XParagraphCursor> from(body->createTextCursor(), UNO_QUERY_THROW);
    // Writer lays the table out once, when the lock goes, rather than again for every row that
    // the conversion makes and for every property of the table set after it.
    const ControllersLocked locked(model);
    // Tabs that must stay text are hidden from the conversion behind a mark.
    gotoParagraph(from, order.first);
    // `at` runs on from row to row instead of starting over, so `longRows` must be in ascending
    // order. With `first` 4 and rows 1 and 3 it goes from 4 to 5, then to 7.
    std::size_t at = order.first;
    for (const LongRow& row : order.longRows) {
        from->gotoStartOfParagraph(false);
        for (; at < order.first + row.paragraph; ++at) {
            from->gotoNextParagraph(false);
        }
        std::size_t column = 0;
        // The tabs must ascend too, since `tab - column` is unsigned. For tabs at 5 and 9 the
        // cursor moves 5, replaces one character, stands at 6 and moves 3 more. The mark is as
        // long as the tab, so later columns still hold.
        for (std::size_t tab : row.keptTabs) {
            moveRight(Reference<text::XTextCursor>(from.get()), tab - column);
            // `true` selects the tab, so that setString() replaces it instead of inserting beside
            // it.
            from->goRight(1, true);
            from->setString(OUString(static_cast<sal_Unicode>(order.keptTabMark)));
            from->collapseToEnd();
            column = tab + 1;
        }
    }
    // Masking changed no paragraph's number, so `first` and `last` still hold.
    gotoParagraph(from, order.first);
    const Reference<text::XParagraphCursor> to(body->createTextCursorByRange(from->getStart()),
                                               UNO_QUERY_THROW);
    // `last` belongs to the table: when it equals `first`, nothing is skipped and the table has
    // one row.
    for (std::size_t i = order.first; i < order.last; ++i) {
        to->gotoNextParagraph(false);
    }
    to->gotoEndOfParagraph(false);
    const Reference<text::XTextViewCursor> view =
        Reference<text::XTextViewCursorSupplier>(controller, UNO_QUERY_THROW)->getViewCursor();
    // The first call places the view cursor, the second extends the selection to the end of the
    // last row.
    view->gotoRange(from->getStart(), false);
    view->gotoRange(to->getEnd(), true);
    // Made in the remote context, so that the dispatch runs inside LibreOffice.
    const Reference<frame::XDispatchHelper> dispatcher = frame::DispatchHelper::create(remote_);
    const Reference<frame::XDispatchProvider> frame(controller->getFrame(), UNO_QUERY_THROW);
    const Properties arguments = properties({property("Delimiter", uno::Any(OUString("\t")))});
    dispatcher->executeDispatch(frame, ".uno:ConvertTextToTable", "", 0, arguments);

    const Reference<beans::XPropertySet> where(view, UNO_QUERY_THROW);
    Reference<text::XTextTable> table;
    where->getPropertyValue("TextTable") >>= table;
    // The result of the dispatch is not looked at; whether the view cursor now stands in a table
    // is the test of success.
    if (!table.is()) {
        throw OfficeFailure{Lost::Document, "LibreOffice Writer made no table of the text"};
    }
    const Reference<table::XTableColumns> columns = table->getColumns();
    // The conversion sees only the tabs that are there, so a table may come out too narrow. With 3
    // columns made and 5 ordered, two are inserted at index 3, to the right.
    if (columns->getCount() < order.columns) {
        columns->insertByIndex(columns->getCount(), order.columns - columns->getCount());
    }
    // From here on this name hides the helper function properties() used above.
    const Reference<beans::XPropertySet> properties(table, UNO_QUERY_THROW);
    properties->setPropertyValue("RepeatHeadline", uno::Any(true));
    properties->setPropertyValue("HeaderRowCount", uno::Any(sal_Int32{1}));
    // Only now may the marks become tabs again, since the conversion can no longer split cells at
    // them. The search covers the whole document.
    if (!order.longRows.empty()) {
        const Reference<util::XReplaceable> replaceable(document.document, UNO_QUERY_THROW);
        const Reference<util::XReplaceDescriptor> marks = replaceable->createReplaceDescriptor();
        marks->setSearchString(OUString(static_cast<sal_Unicode>(order.keptTabMark)));
        marks->setReplaceString("\t");
        replaceable->replaceAll(Reference<util::XSearchDescriptor>(marks.get()));
    }
    // Further text goes after the table, as in winword's own document.
    document.cursor->gotoEnd(false);
}

void WriterOffice::store(OfficeDocument& document, const std::string& path, FileFormat format,
                         const std::string& title) {
    // The title has to be set before storing to get into the file.
    Reference<document::XDocumentPropertiesSupplier>(document.document, UNO_QUERY_THROW)
        ->getDocumentProperties()
        ->setTitle(toOUString(title));
    // Every format other than Odt is written with the Word filter.
    const char* filter = format == FileFormat::Odt ? "writer8" : "MS Word 2007 XML";
    const Properties arguments =
        properties({property("FilterName", uno::Any(OUString::createFromAscii(filter))),
                    property("Overwrite", uno::Any(true))});
    // storeToURL() writes a copy: the open document does not take `path` as its own location and
    // can be worked on further.
    Reference<frame::XStorable>(document.document, UNO_QUERY_THROW)
        ->storeToURL(fileUrl(path), arguments);
}

} // namespace winword
