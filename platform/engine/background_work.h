#pragma once
// Work done off the main thread: a job's work runs on one of a few worker threads and its
// result is handed to the main thread through the MainThreadQueue (delivered in the Poll phase
// of a later frame). The main thread may also wait for a job: finish() returns once the job's
// delivery has run - at once, on the main thread, when no worker has taken the job yet - so
// that code which needs a result in a given frame has it in that frame, however fast the
// workers are. That is what keeps runs on the manual clock the same from run to run: nothing
// waits for a delivery to come by itself.
//
//   auto& work = engine.service<BackgroundWork>();
//   JobId job = work.run<Image>([bytes] { return decodeImage(bytes); },
//                               [](Image image) { /* on the main thread */ });
//   work.finish(job);  // delivered when this returns
//
// Deliveries that come by themselves hand over every job done by then, in the order the jobs
// were submitted; a driver on a manual clock waits for the workers before each frame
// (work_in_flight.h), so a job is delivered in the frame after it was submitted.
//
// The work must touch nothing the main thread uses. A job is delivered (or its failure
// reported) exactly once, unless the engine goes first: then queued jobs are dropped, running
// ones are waited for and nothing more is delivered.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/main_thread_queue.h"

namespace platform {

class BackgroundWork final : public EngineService {
  public:
    using JobId = std::uint64_t;
    using Failed = std::function<void(std::exception_ptr)>;

    explicit BackgroundWork(Engine& engine);
    ~BackgroundWork() override;

    static BackgroundWork& current();

    // `work` runs on a worker; `deliver` gets its result on the main thread, or `failed` what
    // it threw (logged when there is no `failed`).
    template <class T>
    JobId run(std::function<T()> work, std::function<void(T)> deliver, Failed failed = {});

    // Waits for the job and delivers it now, if it is still to be delivered.
    void finish(JobId job);
    void finishAll();
    // Whether the job is still to be delivered.
    bool pending(JobId job) const;
    std::size_t pendingCount() const;
    std::size_t workerCount() const;
    // For tests: while held, the workers take no new job, as if they were very slow; finish()
    // then does the job on the main thread.
    void holdWorkers(bool held);

  private:
    struct Job;
    struct Shared;
    // `work` runs on a worker, then `delivery` on the main thread.
    JobId submit(std::function<void()> work, std::function<void()> delivery);

    Engine& engine_;
    std::shared_ptr<Shared> shared_;
    std::uint64_t inFlight_;  // our entry in the engine's WorkInFlight
};

template <class T>
BackgroundWork::JobId BackgroundWork::run(std::function<T()> work, std::function<void(T)> deliver,
                                          Failed failed) {
    // The worker sees only the work and the slots it fills; the handlers stay on the main
    // thread, where they are made, run and destroyed.
    struct Slots {
        std::optional<T> result;
        std::exception_ptr error;
    };
    auto slots = std::make_shared<Slots>();
    return submit(
        [work = std::move(work), slots] {
            try {
                slots->result.emplace(work());
            } catch (...) {
                slots->error = std::current_exception();
            }
        },
        [deliver = std::move(deliver), failed = std::move(failed), slots] {
            if (slots->error) {
                if (!failed) std::rethrow_exception(slots->error);
                failed(slots->error);
            } else if (deliver) {
                deliver(std::move(*slots->result));
            }
        });
}

}  // namespace platform
