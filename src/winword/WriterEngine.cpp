// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/WriterEngine.h"

#include "winword/DocumentSaver.h"
#include "winword/DocxEngine.h"
#include "winword/WriterOffice.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <com/sun/star/lang/DisposedException.hpp>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <rtl/ustring.hxx>
#include <thread>

namespace winword {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Inserts are gathered and sent to Writer together: once this much text waits, or this long
// after the first insert that waits, and before any other statement of the document. The
// rows so still show in Writer's window while the export runs.
constexpr std::size_t kFlushBytes = 64 * 1024;
constexpr auto kFlushDelay = 100ms;

// A call into Writer may take its settings' callLimit, plus a second for every 16 KiB of the
// document's text (a table made or a document stored in LibreOffice takes time with its length).
constexpr std::size_t kBytesPerExtraSecond = 16 * 1024;

// Runs jobs one after another on a thread of its own: every call into LibreOffice is made
// from it, so that the server's thread never waits for LibreOffice.
class UnoWorker {
public:
    // `finished` hears of every job's end, on the worker's thread: what it was and how long
    // it took.
    using Finished = std::function<void(const std::string& what, Clock::duration took)>;
    explicit UnoWorker(Finished finished)
        : finished_(std::move(finished)), thread_([this] { loop(); }) {}
    ~UnoWorker() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    UnoWorker(const UnoWorker&) = delete;
    UnoWorker& operator=(const UnoWorker&) = delete;

    void post(std::string what, Clock::duration limit, std::function<void()> job) {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back({std::move(what), limit, std::move(job)});
        }
        wake_.notify_all();
    }
    bool onWorker() const { return std::this_thread::get_id() == thread_.get_id(); }
    // The running job may take `limit` from now.
    void extendRunningJob(Clock::duration limit) {
        const std::lock_guard lock(mutex_);
        deadline_ = Clock::now() + limit;
    }
    // What runs past its limit now, or "".
    std::string overdue() const {
        const std::lock_guard lock(mutex_);
        return running_ && Clock::now() > deadline_ ? current_ : std::string();
    }
    // Waits within `limit` until no job waits or runs.
    bool waitIdle(Clock::duration limit) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, limit, [this] { return jobs_.empty() && !running_; });
    }

private:
    struct Job {
        std::string what;
        Clock::duration limit;
        std::function<void()> run;
    };

    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return; // stopping, with nothing left
            }
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            running_ = true;
            current_ = job.what;
            deadline_ = Clock::now() + job.limit;
            lock.unlock();
            const auto started = Clock::now();
            job.run();
            job.run = nullptr; // what it holds goes here, on this thread
            finished_(job.what, Clock::now() - started);
            lock.lock();
            running_ = false;
            if (jobs_.empty()) {
                idle_.notify_all();
            }
        }
    }

    Finished finished_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    bool running_ = false;
    std::string current_;
    Clock::time_point deadline_;
    std::thread thread_;
};

// The failure of a call, and what went with it; an empty reason when it succeeded.
using CallOutcome = OfficeFailure;

// One LibreOffice and the documents in it, as the worker sees them.
struct Office {
    explicit Office(const WriterSettings& settings) : office(settings) {}
    WriterOffice office;
    bool connected = false;
};

// A document in Writer: used on the worker only.
struct WriterHandle {
    std::shared_ptr<Office> office;
    OfficeDocument document;
    std::string unusable; // why no more calls can reach it
};

template <class Call> CallOutcome attempt(Office& office, WriterHandle* handle, Call call) {
    if (handle != nullptr && !handle->unusable.empty()) {
        return {Lost::Document, handle->unusable};
    }
    CallOutcome outcome;
    try {
        call();
        return {};
    } catch (const OfficeFailure& failure) {
        outcome = failure;
    } catch (const css::uno::Exception& e) {
        outcome =
            office.office.failure(rtl::OUStringToOString(e.Message, RTL_TEXTENCODING_UTF8).getStr(),
                                  handle != nullptr ? CallOn::Document : CallOn::Office);
    }
    if (outcome.lost == Lost::Office) {
        office.office.abandon(outcome.reason);
    }
    if (handle != nullptr) {
        handle->unusable = outcome.reason;
    }
    return outcome;
}

class WriterEngine;

// The document that the user gets in Writer, kept in step with the model from the server's
// thread.
class WriterDocument final : public EngineDocument {
public:
    WriterDocument(WriterEngine& engine, std::shared_ptr<WriterHandle> handle);
    ~WriterDocument() override;
    void inserted(const Document& model, std::size_t at, std::string_view text,
                  EngineDone done) override;
    void tableMade(const Document& model, const TableRange& table, EngineDone done) override;
    std::shared_ptr<const DocumentImage> image(const Document& model) override;

private:
    void flush();
    // The refusal for a statement now: the document or its LibreOffice is gone.
    std::string refusal() const;
    WriterPosition bodyPosition(const Document& model, std::size_t offset) const;

    WriterEngine& engine_;
    std::shared_ptr<WriterHandle> handle_;
    std::shared_ptr<std::string> failed_ = std::make_shared<std::string>();
    std::string waiting_;      // inserted text not yet sent
    std::size_t cursorAt_ = 0; // where Writer's cursor stands once all is sent
    std::size_t documentBytes_ = 0;
    QTimer flushTimer_;
};

// A save of a Writer document: stored by Writer's own filters. Once Writer could not store
// it, its rescue is winword's own model of the same state, written as .docx.
class WriterImage final : public DocumentImage {
public:
    WriterImage(WriterEngine& engine, std::shared_ptr<WriterHandle> handle, const Document& model,
                Clock::duration limit)
        : engine_(engine), handle_(std::move(handle)), title_(model.content().info.title),
          limit_(limit), own_(model.snapshot()) {}
    bool write(const std::string& path, FileFormat format, std::string* error) const override;
    const DocumentImage& rescue() const override {
        if (storeFailed_.load()) {
            return own_;
        }
        return *this;
    }

private:
    WriterEngine& engine_;
    std::shared_ptr<WriterHandle> handle_;
    std::string title_;
    Clock::duration limit_;
    DocxImage own_;
    mutable std::atomic<bool> storeFailed_{false};
};

class WriterEngine final : public DocumentEngine {
public:
    explicit WriterEngine(WriterSettings settings) : settings_(std::move(settings)) {
        // LibreOffice starts while winword waits for its first conversation.
        current_ = std::make_shared<Office>(settings_);
        everyOffice_.push_back(current_);
        post(
            current_, nullptr, "the start of LibreOffice", settings_.startLimit + 30s,
            [office = current_] {
                office->office.connect();
                office->connected = true;
            },
            [](const CallOutcome&) {});
        watchdog_.setInterval(500ms);
        QObject::connect(&watchdog_, &QTimer::timeout, &receiver_, [this] {
            if (const std::string late = worker_.overdue(); !late.empty()) {
                abandonAll("LibreOffice did not finish " + late + " in time");
            }
        });
        watchdog_.start();
    }
    ~WriterEngine() override {
        watchdog_.stop();
        // The LibreOffice we started ends with us: asked first, then killed.
        worker_.post("the end of LibreOffice", 30s,
                     [office = std::move(current_)]() mutable { office.reset(); });
        if (!worker_.waitIdle(20s)) {
            abandonAll("winword ends");
        }
    }

    void abandonAll(const std::string& why) {
        for (const auto& office : everyOffice_) {
            if (auto alive = office.lock()) {
                alive->office.abandon(why);
            }
        }
    }

    std::string name() const override { return "writer"; }

    void newDocument(const Document& model, MadeDone done) override {
        (void)model;
        if (!lost_.empty()) {
            // A new LibreOffice for new documents; the old one goes on the worker.
            worker_.post("the end of a lost LibreOffice", 30s,
                         [old = std::move(current_)]() mutable { old.reset(); });
            current_ = std::make_shared<Office>(settings_);
            everyOffice_.push_back(current_);
            lost_.clear();
        }
        auto handle = std::make_shared<WriterHandle>();
        handle->office = current_;
        post(
            current_, nullptr, "a new document", settings_.startLimit + 60s,
            [handle] {
                Office& office = *handle->office;
                if (!office.connected) {
                    office.office.connect();
                    office.connected = true;
                }
                handle->document = office.office.newDocument();
            },
            [this, handle, done](const CallOutcome& outcome) {
                if (!outcome.reason.empty()) {
                    done(nullptr, outcome.reason);
                    return;
                }
                done(std::make_unique<WriterDocument>(*this, handle), {});
            });
    }

    void runSave(SaveWork save, SaveDone done) override {
        worker_.post("a save", settings_.callLimit, [this, save, done] {
            SaveResult result = save();
            deliver([done, result] { done(result); });
        });
    }

    // Runs `call` on the worker for `handle`'s document (or, without one, on `office`), then
    // `then` with the outcome on the server's thread.
    void post(const std::shared_ptr<Office>& office, const std::shared_ptr<WriterHandle>& handle,
              std::string what, Clock::duration limit, std::function<void()> call,
              std::function<void(const CallOutcome&)> then) {
        worker_.post(std::move(what), limit, [this, office, handle, call, then] {
            const CallOutcome outcome = attempt(*office, handle.get(), call);
            deliver([this, office, outcome, then] {
                if (outcome.lost == Lost::Office && office == current_) {
                    lost_ = outcome.reason;
                }
                then(outcome);
            });
        });
    }

    // Runs `call` on the worker and waits for it within `limit`: for a save, which runs on a
    // thread of its own or on the worker itself.
    CallOutcome callAndWait(const std::shared_ptr<WriterHandle>& handle, Clock::duration limit,
                            const std::function<void()>& call) {
        if (worker_.onWorker()) {
            worker_.extendRunningJob(limit);
            return attempt(*handle->office, handle.get(), call);
        }
        auto promise = std::make_shared<std::promise<CallOutcome>>();
        auto result = promise->get_future();
        worker_.post("a save", limit, [handle, call, promise] {
            promise->set_value(attempt(*handle->office, handle.get(), call));
        });
        // The watchdog ends the call at its limit; this wait only outlasts it.
        if (result.wait_for(limit + 30s) != std::future_status::ready) {
            return {Lost::Office, "LibreOffice did not store the document in time"};
        }
        return result.get();
    }

    void postToWorker(std::string what, Clock::duration limit, std::function<void()> job) {
        worker_.post(std::move(what), limit, std::move(job));
    }

    bool officeLost(const std::shared_ptr<Office>& office) const {
        return office != current_ || !lost_.empty();
    }
    const std::string& lostReason() const { return lost_; }
    Clock::duration callLimit(std::size_t documentBytes) const {
        return settings_.callLimit + std::chrono::seconds(documentBytes / kBytesPerExtraSecond);
    }

private:
    void deliver(std::function<void()> work) {
        QMetaObject::invokeMethod(&receiver_, std::move(work), Qt::QueuedConnection);
    }

    WriterSettings settings_;
    QObject receiver_;
    QTimer watchdog_;
    std::shared_ptr<Office> current_;
    std::vector<std::weak_ptr<Office>> everyOffice_;
    std::string lost_;
    // Last, so that it goes first: no job runs once the rest is gone.
    UnoWorker worker_{[this](const std::string& what, Clock::duration took) {
        if (settings_.note) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
            deliver([this, text = "writer: " + what + ": " + std::to_string(ms) + " ms"] {
                settings_.note(text);
            });
        }
    }};
};

WriterDocument::WriterDocument(WriterEngine& engine, std::shared_ptr<WriterHandle> handle)
    : engine_(engine), handle_(std::move(handle)) {
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushDelay);
    QObject::connect(&flushTimer_, &QTimer::timeout, [this] { flush(); });
}

WriterDocument::~WriterDocument() {
    flush();
    // The document stays open in Writer; only our hold on it goes, on the worker.
    engine_.postToWorker("letting a document go", 30s,
                         [handle = std::move(handle_)]() mutable { handle.reset(); });
}

std::string WriterDocument::refusal() const {
    if (!failed_->empty()) {
        return *failed_;
    }
    if (engine_.officeLost(handle_->office)) {
        return engine_.lostReason().empty() ? "LibreOffice was lost" : engine_.lostReason();
    }
    return {};
}

void WriterDocument::flush() {
    flushTimer_.stop();
    if (waiting_.empty()) {
        return;
    }
    auto text = std::make_shared<std::u16string>(writerText(waiting_));
    waiting_.clear();
    engine_.post(
        handle_->office, handle_, "the text of a document", engine_.callLimit(documentBytes_),
        [handle = handle_, text] { handle->office->office.append(handle->document, *text); },
        [failed = failed_](const CallOutcome& outcome) {
            if (!outcome.reason.empty() && failed->empty()) {
                *failed = outcome.reason;
            }
        });
}

WriterPosition WriterDocument::bodyPosition(const Document& model, std::size_t offset) const {
    // A table's rows are no paragraphs of the body in Writer.
    WriterPosition position = writerPosition(model.content().text, offset);
    for (const TableRange& table : model.content().tables) {
        if (table.end <= offset) {
            const auto rows = std::count(
                model.content().text.begin() + static_cast<std::ptrdiff_t>(table.begin),
                model.content().text.begin() + static_cast<std::ptrdiff_t>(table.end), '\r');
            position.paragraph -= static_cast<std::size_t>(rows);
        }
    }
    return position;
}

void WriterDocument::inserted(const Document& model, std::size_t at, std::string_view text,
                              EngineDone done) {
    if (const std::string refused = refusal(); !refused.empty()) {
        done(refused);
        return;
    }
    documentBytes_ = model.content().text.size();
    if (at == cursorAt_) {
        waiting_ += text;
        cursorAt_ += text.size();
        if (waiting_.size() >= kFlushBytes) {
            flush();
        } else if (!flushTimer_.isActive()) {
            flushTimer_.start();
        }
        done({});
        return;
    }
    flush();
    const WriterPosition position = bodyPosition(model, at);
    auto converted = std::make_shared<std::u16string>(writerText(text));
    engine_.post(
        handle_->office, handle_, "the text of a document", engine_.callLimit(documentBytes_),
        [handle = handle_, position, converted] {
            handle->office->office.insertAt(handle->document, position, *converted);
        },
        [failed = failed_](const CallOutcome& outcome) {
            if (!outcome.reason.empty() && failed->empty()) {
                *failed = outcome.reason;
            }
        });
    cursorAt_ = at + text.size();
    done({});
}

void WriterDocument::tableMade(const Document& model, const TableRange& table, EngineDone done) {
    if (const std::string refused = refusal(); !refused.empty()) {
        done(refused);
        return;
    }
    const std::string& text = model.content().text;
    flush();
    TableOrder order;
    order.columns = table.columns;
    order.first = bodyPosition(model, table.begin).paragraph;
    std::size_t rowStart = table.begin;
    std::size_t row = 0;
    while (rowStart < table.end) {
        const std::size_t rowEnd = text.find('\r', rowStart);
        const std::string_view line(text.data() + rowStart, rowEnd - rowStart);
        const auto cells = splitRow(line, table.columns);
        const std::string_view last = cells.back();
        if (static_cast<int>(cells.size()) == table.columns &&
            last.find('\t') != std::string_view::npos) {
            LongRow longRow{row, {}};
            const std::size_t lastStart = static_cast<std::size_t>(last.data() - line.data());
            for (std::size_t tab = last.find('\t'); tab != std::string_view::npos;
                 tab = last.find('\t', tab + 1)) {
                longRow.keptTabs.push_back(writerText(line.substr(0, lastStart + tab)).size());
            }
            order.longRows.push_back(std::move(longRow));
        }
        rowStart = rowEnd + 1;
        ++row;
    }
    order.last = order.first + row - 1;
    if (!order.longRows.empty()) {
        const std::u16string all = writerText(text);
        for (char16_t mark = u'\uE000'; mark < u'\uF8FF'; ++mark) {
            if (all.find(mark) == std::u16string::npos) {
                order.keptTabMark = mark;
                break;
            }
        }
    }
    documentBytes_ = text.size();
    cursorAt_ = text.size();
    engine_.post(
        handle_->office, handle_, "the table of a document", engine_.callLimit(documentBytes_),
        [handle = handle_, order] { handle->office->office.makeTable(handle->document, order); },
        [failed = failed_, done](const CallOutcome& outcome) {
            if (!outcome.reason.empty() && failed->empty()) {
                *failed = outcome.reason;
            }
            done(outcome.reason);
        });
}

std::shared_ptr<const DocumentImage> WriterDocument::image(const Document& model) {
    documentBytes_ = model.content().text.size();
    flush();
    // The title as the model has it (FileSummaryInfo sets it) goes into what Writer stores.
    return std::make_shared<WriterImage>(engine_, handle_, model,
                                         engine_.callLimit(documentBytes_));
}

bool WriterImage::write(const std::string& path, FileFormat format, std::string* error) const {
    const CallOutcome outcome = engine_.callAndWait(handle_, limit_, [this, &path, format] {
        handle_->office->office.store(handle_->document, path, format, title_);
    });
    if (!outcome.reason.empty()) {
        storeFailed_ = true;
        *error = "LibreOffice Writer did not store the document: " + outcome.reason;
        return false;
    }
    return true;
}

} // namespace

std::string writerPipeName(const std::string& runtimeFolder) {
    // Named after the folder, so that each runtime folder has a LibreOffice of its own.
    return "winword-writer-" + std::to_string(std::hash<std::string>{}(runtimeFolder));
}

} // namespace winword

// The module's one entry point, looked up by name when winword loads it.
extern "C" __attribute__((visibility("default"))) winword::DocumentEngine*
ddexport_create_writer_engine(const winword::WriterSettings* settings) {
    winword::WriterSettings chosen = *settings;
    if (chosen.program.empty()) {
        chosen.program = DDEXPORT_LIBREOFFICE_PROGRAM "/soffice.bin";
    }
    return new winword::WriterEngine(std::move(chosen));
}
