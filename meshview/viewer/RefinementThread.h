#ifndef CORVALE_MESHVIEW_VIEWER_REFINEMENTTHREAD_H
#define CORVALE_MESHVIEW_VIEWER_REFINEMENTTHREAD_H

#include "ModelScene.h"

#include <future>
#include <memory>
#include <optional>
#include <thread>

// A model's refinement (ModelScene::refinementWork) on a thread of its own,
// which wakes the event loop with an SDL_USEREVENT when it is done. Dropped
// unfinished (when the user quits or steps to another model), the work is
// told to stop at its next check and left to end by itself: nothing waits
// for it, and it no longer touches SDL, so the program answers at once.
class RefinementThread {
public:
    // Throws std::system_error when no thread can be started.
    explicit RefinementThread(const ModelScene::RefinementWork& work);
    // Drops the work if it is not done.
    ~RefinementThread();
    RefinementThread(const RefinementThread&) = delete;
    RefinementThread& operator=(const RefinementThread&) = delete;

    bool done() const;
    // Once done: what the work made; throws what it threw.
    ModelScene::Refinement take();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::future<std::optional<ModelScene::Refinement>> m_result;
    std::thread m_thread;
};

#endif
