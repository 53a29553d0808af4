/*
 * Hands each report to the installed reporter, at once when it is made on the interface thread,
 * otherwise through a queue that deliverReports empties. A single desk holds the reporter, the
 * interface thread's id and the queue, all guarded by one mutex. The reporter runs with that mutex
 * released, and a worker that asked a question sleeps until its promise is fulfilled.
 */
#include "foundation/i_base_report.h"

#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "foundation/i_base_log.h"

namespace {

// A report made on another thread, with the answer its maker waits for.
struct Tqueued {
    Treport report;
    std::promise<bool> answer;
};

struct Tdesk {
    std::mutex lock;
    Treporter reporter;
    std::thread::id interfaceThread;
    std::deque<Tqueued> queue;
};

Tdesk& desk() {
    static Tdesk theDesk;
    return theDesk;
}

bool show(const Treporter& reporter, const Treport& report) {
    if (reporter) return reporter(report);
    if (!report.text.empty()) log(report.text);
    return false;
}

}  // namespace

Treporter setReporter(Treporter reporter) {
    std::lock_guard guard(desk().lock);
    desk().interfaceThread = std::this_thread::get_id();
    return std::exchange(desk().reporter, std::move(reporter));
}

bool report(TreportKind kind, const std::string& text) {
    Tdesk& d = desk();
    std::unique_lock guard(d.lock);
    const Treport made{kind, text};
    // A default id belongs to no thread: until setReporter has run, a report is shown on the
    // thread that makes it.
    if (d.interfaceThread == std::thread::id() || d.interfaceThread == std::this_thread::get_id()) {
        // Copied under the lock, called without it: a reporter that reports again would otherwise
        // lock the same mutex twice.
        const Treporter reporter = d.reporter;
        guard.unlock();
        return show(reporter, made);
    }
    // The future is taken before unlocking, since deliverReports may then move the entry away.
    std::future<bool> answer = d.queue.emplace_back(Tqueued{made, {}}).answer.get_future();
    guard.unlock();
    // Only a question needs its answer; the other kinds go on at once.
    return kind == TreportKind::question && answer.get();
}

void reportError(const std::string& text) { report(TreportKind::error, text); }

void reportError(const TObject& sender, const std::string& text) { reportError(sender.ClassName() + " " + text); }

void reportWarning(const std::string& text) { report(TreportKind::warning, text); }

void reportNotice(const std::string& text) { report(TreportKind::notice, text); }

bool reportQuestion(const std::string& text) { return report(TreportKind::question, text); }

void reportSound() { report(TreportKind::sound); }

void reportCaption(const std::string& text) { report(TreportKind::caption, text); }

std::string numbersText(const std::string& title, std::initializer_list<double> numbers) {
    std::string text = title;
    // With an empty title no break precedes the first number.
    for (double n : numbers) text += (text.empty() ? "" : "\r") + st(n);
    return text;
}

void deliverReports() {
    Tdesk& d = desk();
    for (;;) {
        // Locked anew each round, so reports queued while one is shown go out in this call too.
        std::unique_lock guard(d.lock);
        if (d.queue.empty()) return;
        Tqueued next = std::move(d.queue.front());
        d.queue.pop_front();
        const Treporter reporter = d.reporter;
        guard.unlock();
        next.answer.set_value(show(reporter, next.report));
    }
}
