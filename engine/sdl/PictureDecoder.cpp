#include "engine/sdl/PictureDecoder.h"

#include <SDL2/SDL_thread.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <utility>

namespace eng::sdl {

class PictureDecoder::Job {
public:
    Job(std::string path, bool trims, bool forWorker) : path(std::move(path)), trims(trims), forWorker(forWorker) {}

    const std::string path;
    const bool trims;
    const bool forWorker; // queued for a worker; otherwise decoded by whoever takes it
    std::mutex mutex;
    std::condition_variable decoded;
    enum class State { Queued, Decoding, Decoded, Taken } state = State::Queued;
    DecodedPicture picture;
};

PictureDecoder::PictureDecoder(int workers) {
#if !FW_THREADS
    workers = 0; // a build without threads decodes each picture when it is first drawn
#endif
    for (int i = 0; i < workers; ++i) {
        workers_.emplace_back([this] {
            work();
            SDL_TLSCleanup(); // the error text a broken picture left in this thread
        });
    }
}

int PictureDecoder::workersForThisMachine() {
    int cores = int(std::thread::hardware_concurrency());
#if defined(__linux__)
    // The cores of the machine are not all this process's when it is pinned to some of them:
    // more workers than cores only take the drawing threads' time.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    return std::clamp(cores - 1, 1, 4);
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

PictureDecoder::Ticket PictureDecoder::decode(const std::string& path, bool trims) {
    auto job = std::make_shared<Job>(path, trims, !workers_.empty());
    if (workers_.empty()) return job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

DecodedPicture PictureDecoder::take(const Ticket& job) {
    std::unique_lock<std::mutex> lock(job->mutex);
    if (job->state == Job::State::Queued) {
        job->state = Job::State::Taken; // a worker that gets to it leaves it
        lock.unlock();
        return decodePicture(job->path, job->trims);
    }
    job->decoded.wait(lock, [&] { return job->state != Job::State::Decoding; });
    job->state = Job::State::Taken;
    return std::move(job->picture);
}

bool PictureDecoder::ready(const Ticket& job) {
    std::lock_guard<std::mutex> lock(job->mutex);
    return !job->forWorker || job->state == Job::State::Decoded;
}

void PictureDecoder::work() {
    for (;;) {
        Ticket job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (job.use_count() == 1) continue; // its texture is gone: nobody will draw it
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            if (job->state != Job::State::Queued) continue;
            job->state = Job::State::Decoding;
        }
        DecodedPicture picture = decodePicture(job->path, job->trims);
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            job->picture = std::move(picture);
            job->state = Job::State::Decoded;
        }
        job->decoded.notify_all();
    }
}

} // namespace eng::sdl
