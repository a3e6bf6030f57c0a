#include "platform/engine/background_work.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/work_in_flight.h"

namespace platform {
namespace {

// Two workers: enough to decode a scene's pictures during a fade, few enough to leave a
// phone's other cores to the main thread and the video decoder.
constexpr std::size_t kWorkers = 2;

}  // namespace

struct BackgroundWork::Job {
    enum class Stage { Queued, Running, Done };
    JobId id = 0;
    std::function<void()> work;      // the worker's
    std::function<void()> delivery;  // the main thread's, run once the work is done
    Stage stage = Stage::Queued;     // under the mutex
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();  // queued
};

struct BackgroundWork::Shared : std::enable_shared_from_this<Shared> {
    explicit Shared(MainThreadQueue::Poster poster) : post(std::move(poster)) {}

    std::mutex mutex;
    std::condition_variable wake;  // workers: a job is queued, or stop
    std::condition_variable done;  // the main thread: a job is done
    std::deque<std::shared_ptr<Job>> queue;
    bool stopping = false;
    bool held = false;
    std::vector<std::thread> workers;
    MainThreadQueue::Poster post;
    // Main thread only: the jobs still to be delivered.
    std::unordered_map<JobId, std::shared_ptr<Job>> jobs;
    JobId lastId = 0;

    void work();
    // Runs a job taken from the queue, outside the lock held by `lock`, and marks it done.
    static void runTaken(Job& job, std::unique_lock<std::mutex>& lock);
    // Main thread: runs the job's delivery unless it has run.
    void deliver(JobId id);
    // Main thread: delivers every job a worker has done, in the order they were submitted,
    // so that two jobs done in the same frame arrive in the same order however the workers
    // raced.
    void deliverDone();
    // Main thread: waits until no job is queued for a worker or running (held workers take
    // none: theirs wait for finish()), each for at most `patience` since it was queued.
    std::size_t settle(std::chrono::steady_clock::duration patience);
};

void BackgroundWork::Shared::work() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || (!held && !queue.empty()); });
        if (stopping) return;
        std::shared_ptr<Job> job = std::move(queue.front());
        queue.pop_front();
        runTaken(*job, lock);
        done.notify_all();
        // The delivery comes by itself in a later frame unless the main thread has waited.
        post([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->deliverDone();
        });
    }
}

void BackgroundWork::Shared::runTaken(Job& job, std::unique_lock<std::mutex>& lock) {
    job.stage = Job::Stage::Running;
    lock.unlock();
    job.work();
    job.work = nullptr;
    lock.lock();
    job.stage = Job::Stage::Done;
}

BackgroundWork::BackgroundWork(Engine& engine)
    : engine_(engine),
      shared_(std::make_shared<Shared>(engine.service<MainThreadQueue>().poster())),
      inFlight_(engine.service<WorkInFlight>().add(
          [shared = shared_.get()](auto patience) { return shared->settle(patience); })) {}

BackgroundWork::~BackgroundWork() {
    engine_.service<WorkInFlight>().remove(inFlight_);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->queue.clear();
    }
    shared_->wake.notify_all();
    for (auto& worker : shared_->workers)
        worker.join();
}

BackgroundWork& BackgroundWork::current() {
    return Engine::current().service<BackgroundWork>();
}

BackgroundWork::JobId BackgroundWork::submit(std::function<void()> work,
                                             std::function<void()> delivery) {
    auto job = std::make_shared<Job>();
    job->id = ++shared_->lastId;
    job->work = std::move(work);
    job->delivery = std::move(delivery);
    shared_->jobs.emplace(job->id, job);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->queue.push_back(job);
        while (shared_->workers.size() < kWorkers)  // on the first job
            shared_->workers.emplace_back([s = shared_.get()] { s->work(); });
    }
    shared_->wake.notify_one();
    return job->id;
}

void BackgroundWork::finish(JobId id) {
    auto it = shared_->jobs.find(id);
    if (it == shared_->jobs.end()) return;
    std::shared_ptr<Job> job = it->second;
    std::unique_lock lock(shared_->mutex);
    if (job->stage == Job::Stage::Queued) {
        // No worker has it yet: doing it here is quicker than waiting for one.
        std::erase(shared_->queue, job);
        Shared::runTaken(*job, lock);
    }
    shared_->done.wait(lock, [&job] { return job->stage == Job::Stage::Done; });
    lock.unlock();
    shared_->deliver(id);
}

void BackgroundWork::finishAll() {
    std::vector<JobId> ids;
    ids.reserve(shared_->jobs.size());
    for (const auto& [id, job] : shared_->jobs)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (JobId id : ids)
        finish(id);
}

bool BackgroundWork::pending(JobId job) const {
    return shared_->jobs.contains(job);
}

std::size_t BackgroundWork::pendingCount() const {
    return shared_->jobs.size();
}

std::size_t BackgroundWork::workerCount() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->workers.size();
}

void BackgroundWork::holdWorkers(bool held) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->held = held;
    }
    shared_->wake.notify_all();
}

void BackgroundWork::Shared::deliver(JobId id) {
    auto it = jobs.find(id);
    if (it == jobs.end()) return;
    std::function<void()> delivery;
    {
        std::lock_guard lock(mutex);
        delivery = std::move(it->second->delivery);
    }
    jobs.erase(it);
    try {
        if (delivery) delivery();
    } catch (const std::exception& e) {
        Log::error(std::string("[BackgroundWork] a job failed: ") + e.what());
    } catch (...) {
        Log::error("[BackgroundWork] a job failed");
    }
}

void BackgroundWork::Shared::deliverDone() {
    std::vector<JobId> finished;
    {
        std::lock_guard lock(mutex);
        for (const auto& [id, job] : jobs)
            if (job->stage == Job::Stage::Done) finished.push_back(id);
    }
    std::sort(finished.begin(), finished.end());
    for (JobId id : finished)
        deliver(id);
}

std::size_t BackgroundWork::Shared::settle(std::chrono::steady_clock::duration patience) {
    std::unique_lock lock(mutex);
    while (true) {
        const auto now = std::chrono::steady_clock::now();
        std::size_t pastPatience = 0;
        std::optional<std::chrono::steady_clock::time_point> next;
        for (const auto& [id, job] : jobs) {
            if (job->stage == Job::Stage::Done || (held && job->stage == Job::Stage::Queued))
                continue;
            const auto until = job->since + patience;
            if (until <= now)
                ++pastPatience;
            else if (!next || until < *next)
                next = until;
        }
        if (!next) return pastPatience;
        done.wait_until(lock, *next);
    }
}

}  // namespace platform
