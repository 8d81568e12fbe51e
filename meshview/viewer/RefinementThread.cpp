#include "RefinementThread.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <utility>

// What the thread and its owner both reach; the thread keeps it alive after
// the owner has dropped it.
struct RefinementThread::Shared {
    std::atomic<bool> cancelled{false};
    // Held while the thread wakes the event loop: once the owner has set
    // cancelled under it, no event comes any more, even after SDL is shut.
    std::mutex waking;
};

namespace {

void wakeEventLoop()
{
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

}  // namespace

RefinementThread::RefinementThread(const ModelScene::RefinementWork& work) : m_shared(std::make_shared<Shared>())
{
    std::promise<std::optional<ModelScene::Refinement>> promise;
    m_result = promise.get_future();
    m_thread = std::thread([work, shared = m_shared, promise = std::move(promise)]() mutable {
        try {
            promise.set_value(work(shared->cancelled));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
        const std::lock_guard<std::mutex> lock(shared->waking);
        if (!shared->cancelled)
            wakeEventLoop();
    });
}

RefinementThread::~RefinementThread()
{
    {
        const std::lock_guard<std::mutex> lock(m_shared->waking);
        m_shared->cancelled = true;
    }
    if (m_thread.joinable())
        m_thread.detach();
}

bool RefinementThread::done() const
{
    return m_result.valid() && m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

ModelScene::Refinement RefinementThread::take()
{
    // The thread ends right after its result: waking the loop is all it has left.
    m_thread.join();
    return m_result.get().value();
}
