#pragma once
// The picture decoder decodes pictures on worker threads as soon as they are loaded, ahead of the
// frame that first draws them: a new screen's pictures are decoded while the old screen is still
// being shown, not all at once in the new screen's first frame.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/PictureDecoding.h"

namespace eng::sdl {

class PictureDecoder {
public:
    // With no workers every picture is decoded by whoever takes it.
    explicit PictureDecoder(int workers);
    // As many workers as the cores this process may run on, less the one that draws: one to
    // four.
    static int workersForThisMachine();
    // Waits for the pictures being decoded; those not started yet are left to take().
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    class Job;
    using Ticket = std::shared_ptr<Job>;
    // Queues the picture. A ticket let go of before a worker starts on it is never decoded.
    Ticket decode(const std::string& path, bool trims);
    // The picture: waited for if a worker is decoding it, decoded here if none has started on
    // it yet. Once per ticket.
    static DecodedPicture take(const Ticket& ticket);
    // Whether take() would not wait for a worker: the picture is decoded, or no worker will
    // decode it (a decoder without workers leaves every picture to the time between frames).
    static bool ready(const Ticket& ticket);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Ticket> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace eng::sdl
