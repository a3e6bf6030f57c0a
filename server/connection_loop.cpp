/*
 * Drives client connections on one epoll thread until a whole request is buffered, then gives each
 * to a worker for the answer. New sockets and served connections arrive through an inbox guarded
 * by inboxMutex_, and a write to the wake_ eventfd makes run() collect them. Only the loop's
 * thread touches entries_ and deadlines_, so a connection leaves both before a worker gets it and
 * comes back as a moved Entry. advance() carries a connection through its phases, setting a
 * deadline as it enters each one.
 */
#include "server/connection_loop.h"

#include <array>
#include <cerrno>
#include <stdexcept>
#include <utility>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace pallix::server {

namespace {

using Clock = std::chrono::steady_clock;
using Step = ClientConnection::Step;

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// How long a closing connection's late bytes are read and dropped.
constexpr std::chrono::milliseconds kLinger{2000};

// What one connection may hold unserved: a head, a chunked body with its framing, one read.
std::size_t bufferLimit(const FramingLimits& framing) {
    return framing.head + framing.chunkedFrame + framing.body + 16 * 1024;
}

}  // namespace

ConnectionLoop::ConnectionLoop(Settings settings, Serve serve)
    : settings_(std::move(settings)),
      serve_(std::move(serve)),
      workers_(settings_.workers < 1 ? 1 : settings_.workers) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) throw std::runtime_error("cannot make the connection loop");
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wake_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    // Thousands of idle TLS connections: their read and write buffers go while they idle.
    if (settings_.tls) SSL_CTX_set_mode(settings_.tls, SSL_MODE_RELEASE_BUFFERS);
    thread_ = std::thread([this] { run(); });
}

ConnectionLoop::~ConnectionLoop() {
    // Workers write to wake_ when they return a connection, so both descriptors stay open until
    // shutdown() has joined the loop and finished the workers.
    shutdown();
    close(wake_);
    close(epoll_);
}

void ConnectionLoop::adopt(int fd) {
    {
        const std::lock_guard lock(inboxMutex_);
        if (!stopping_) {
            adopted_.push_back(fd);
            // -1 marks the socket as taken by the inbox; once stopping_ is set it is closed below
            // instead, outside the lock.
            fd = -1;
        }
    }
    if (fd >= 0) {
        close(fd);
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
}

void ConnectionLoop::shutdown() {
    {
        const std::lock_guard lock(inboxMutex_);
        if (shutDown_) return;
        shutDown_ = true;
        stopping_ = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
    // The loop is joined before the workers stop, since its last pass through takeInbox() may
    // still enqueue a request.
    if (thread_.joinable()) thread_.join();
    // Requests being served finish; their connections close instead of coming back.
    workers_.shutdown();
}

void ConnectionLoop::run() {
    std::array<epoll_event, 256> events{};
    for (;;) {
        int timeout = -1;
        if (!deadlines_.empty()) {
            // Rounded up so that the wait does not end just short of the deadline and spin: 0.4 ms
            // left waits 1 ms. An overdue deadline waits 0, and with no deadlines -1 waits without
            // limit.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                deadlines_.begin()->first - Clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        const int ready =
            epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
        if (ready < 0 && errno != EINTR) break;
        bool stop = false;
        for (int i = 0; i < ready; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            if (fd == wake_) {
                std::uint64_t count = 0;
                // Reading resets the counter; left unread, the level-triggered wake_ would end the
                // next epoll_wait at once. Several writes may merge into one wake, which is enough
                // because takeInbox() empties the whole inbox.
                [[maybe_unused]] const auto got = read(wake_, &count, sizeof count);
                const std::lock_guard lock(inboxMutex_);
                stop = stopping_;
            } else {
                advance(fd);
            }
        }
        // Runs even when stopping: nothing joins the inbox once stopping_ is set, so this pass
        // takes the last sockets, and entries_.clear() closes those still waiting.
        takeInbox();
        if (stop) break;
        const auto now = Clock::now();
        while (!deadlines_.empty() && deadlines_.begin()->first <= now)
            drop(deadlines_.begin()->second);
    }
    deadlines_.clear();
    entries_.clear();
}

void ConnectionLoop::takeInbox() {
    std::vector<int> adopted;
    std::vector<Entry> returned;
    {
        const std::lock_guard lock(inboxMutex_);
        adopted.swap(adopted_);
        returned.swap(returned_);
    }
    for (const int fd : adopted) {
        Entry entry;
        if (settings_.openConnections) {
            settings_.openConnections->fetch_add(1, std::memory_order_relaxed);
            entry.counted = Counted(settings_.openConnections);
        }
        entry.connection = std::make_unique<ClientConnection>(fd, settings_.tls);
        entry.phase = settings_.tls ? Phase::Handshake : Phase::Idle;
        watch(fd, std::move(entry));
    }
    for (auto& entry : returned) {
        const int fd = entry.connection->socket();
        entry.phase = entry.closing ? Phase::Closing : Phase::Idle;
        if (entry.closing) entry.connection->finishWriting();
        watch(fd, std::move(entry));
        // A pipelined request may be here already, in the buffer or inside TLS.
        advance(fd);
    }
}

void ConnectionLoop::watch(int fd, Entry entry) {
    // drop() and setDeadline() compare this iterator with end(), so it must be set before either
    // can run; a fresh Entry's iterator has no usable value.
    entry.deadline = deadlines_.end();
    const Phase phase = entry.phase;
    Entry& placed = entries_[fd] = std::move(entry);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
        drop(fd);
        return;
    }
    setDeadline(fd, placed,
                phase == Phase::Handshake ? settings_.limits.handshake
                : phase == Phase::Closing ? kLinger
                                          : settings_.limits.idle);
}

void ConnectionLoop::setDeadline(int fd, Entry& entry, std::chrono::milliseconds limit) {
    // An entry owns at most one deadline. The old one goes first, or it would later drop the
    // connection in a phase it has already left.
    if (entry.deadline != deadlines_.end()) deadlines_.erase(entry.deadline);
    entry.deadline = deadlines_.emplace(Clock::now() + limit, fd);
}

void ConnectionLoop::interest(int fd, Step step) {
    epoll_event event{};
    event.events = step == Step::WantWrite ? EPOLLOUT : EPOLLIN;
    event.data.fd = fd;
    epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
}

void ConnectionLoop::drop(int fd) {
    const auto found = entries_.find(fd);
    if (found == entries_.end()) return;
    if (found->second.deadline != deadlines_.end()) deadlines_.erase(found->second.deadline);
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    entries_.erase(found);  // closes the connection
}

void ConnectionLoop::advance(int fd) {
    const auto found = entries_.find(fd);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    ClientConnection& connection = *entry.connection;
    if (entry.phase == Phase::Handshake) {
        const Step step = connection.handshake();
        if (step == Step::WantRead || step == Step::WantWrite) {
            interest(fd, step);
            return;
        }
        if (step != Step::Done) {
            drop(fd);
            return;
        }
        // Goes on to read without another epoll_wait, since TLS may already hold the first request
        // bytes, which the socket would not report.
        entry.phase = Phase::Idle;
        setDeadline(fd, entry, settings_.limits.idle);
    }
    const Step step = connection.readAvailable(bufferLimit(settings_.framing));
    if (entry.phase == Phase::Closing) {
        // The deadline is left alone here, so a client that keeps sending gets kLinger, 2 s, in
        // all.
        connection.buffered().clear();
        if (step == Step::Closed || step == Step::Failed) {
            drop(fd);
        } else {
            interest(fd, step == Step::Done ? Step::WantRead : step);
        }
        return;
    }
    // Closed is not handled yet: a client may shut its sending side after a whole request, and
    // what is buffered is still served.
    if (step == Step::Failed) {
        drop(fd);
        return;
    }
    const std::string& bytes = connection.buffered();
    if (bytes.empty()) {
        if (step == Step::Closed) {
            drop(fd);
        } else {
            interest(fd, step);
        }
        return;
    }
    if (entry.phase == Phase::Idle) {
        entry.phase = Phase::Head;
        // Set at the first byte only: with the default 5 s, a client sending one header byte a
        // second is still dropped 5 s after it began.
        setDeadline(fd, entry, settings_.limits.headers);
    }
    RequestFrame frame = frameRequest(bytes, settings_.framing);
    if (frame.headSize > 0 && entry.phase == Phase::Head) {
        entry.phase = Phase::Body;
        setDeadline(fd, entry, settings_.limits.body);
    }
    if (frame.state == RequestFrame::State::NeedMore && step == Step::Done) {
        // The buffer is full and still no request: framing cannot end it.
        frame.state = RequestFrame::State::Unframed;
        frame.size = bytes.size();
    }
    if (frame.state != RequestFrame::State::NeedMore) {
        // handOver() erases the entry and gives the connection to a worker, so entry, connection
        // and bytes must not be used after it.
        handOver(fd, frame, step == Step::Closed);
        return;
    }
    if (step == Step::Closed) {
        drop(fd);
        return;
    }
    if (frame.expectsContinue && !entry.continueSent) {
        if (!connection.writeNow(kContinue)) {
            drop(fd);
            return;
        }
        // Kept with the entry so that later reads of the same body do not send it again;
        // serveOnWorker() clears it for the next request.
        entry.continueSent = true;
    }
    interest(fd, step);
}

void ConnectionLoop::handOver(int fd, const RequestFrame& frame, bool peerClosed) {
    const auto found = entries_.find(fd);
    // Shared because the pool's queue takes copyable tasks, while Entry can only be moved.
    auto handed = std::make_shared<Handed>();
    handed->entry = std::move(found->second);
    handed->frame = frame;
    handed->peerClosed = peerClosed;
    entries_.erase(found);
    if (handed->entry.deadline != deadlines_.end()) deadlines_.erase(handed->entry.deadline);
    handed->entry.deadline = deadlines_.end();
    // Unregistered before the worker can touch the socket, so the loop gets no events for it
    // meanwhile; watch() adds it again on return.
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    if (frame.headSize > 0) {
        // The edit may change the head's length, and the frame must follow: a size of 500 with a
        // change of -6 becomes 494.
        const auto change = renameRangeFields(handed->entry.connection->buffered(), frame.headSize);
        handed->frame.size =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(frame.size) + change);
    }
    workers_.enqueue([this, handed] { serveOnWorker(handed); });
}

void ConnectionLoop::serveOnWorker(const std::shared_ptr<Handed>& handed) {
    Entry& entry = handed->entry;
    ClientConnection& connection = *entry.connection;
    const bool framed = handed->frame.state == RequestFrame::State::Complete;
    // After a request it could not frame, the connection cannot tell where the next begins.
    const bool last = !framed || handed->peerClosed || entry.served + 1 >= settings_.maxRequests;
    connection.beginRequest(handed->frame.size, settings_.limits.answer);
    bool closed = false;
    const bool answered = serve_(connection, last, closed, entry.continueSent);
    connection.endRequest();
    // Counted after the answer: with maxRequests at 10,000, the request that finds served at 9,999
    // is the last.
    ++entry.served;
    entry.continueSent = false;
    // The client of a request that could not be framed may still be sending it.
    entry.closing = !framed && !handed->peerClosed;
    // A closing connection goes back even though `last` was set, to be drained; another goes back
    // only if neither side wants the close.
    if (answered && !connection.failed() && (entry.closing || (!closed && !last))) {
        {
            const std::lock_guard lock(inboxMutex_);
            if (!stopping_) {
                returned_.push_back(std::move(entry));
            }
        }
        // A null connection shows that the entry was moved into the inbox; otherwise it is still
        // here and is closed below.
        if (!entry.connection) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
            return;
        }
    }
    entry.connection.reset();
}

}  // namespace pallix::server
