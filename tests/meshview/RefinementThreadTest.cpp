/*
 * Checks a thread that runs one piece of work and hands over its outcome. The owner polls done()
 * and then calls take(), which returns what the work made or throws what it threw. Dropping the
 * object sets the flag the work was given and returns without waiting for it.
 */
#include "RefinementThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

void waitUntil(const std::atomic<bool>& flag)
{
    // There is no time limit: a flag that is never set hangs the test.
    while (!flag)
        std::this_thread::yield();
}

ModelScene::Refinement takeWhenDone(RefinementThread& thread)
{
    while (!thread.done())
        std::this_thread::yield();
    return thread.take();
}

TEST(RefinementThread, HandsOverWhatTheWorkMadeOrThrew)
{
    RefinementThread made([](const std::atomic<bool>&) {
        ModelScene::Refinement refinement;
        refinement.indices = {0, 1, 2};
        return std::optional<ModelScene::Refinement>(refinement);
    });
    EXPECT_EQ(takeWhenDone(made).indices, (std::vector<std::uint32_t>{0, 1, 2}));

    RefinementThread failed(
        [](const std::atomic<bool>&) -> std::optional<ModelScene::Refinement> { throw std::length_error("too big"); });
    EXPECT_THROW(takeWhenDone(failed), std::length_error);
}

// The work holds on until the test lets it go: a drop that waited for it
// would never return.
TEST(RefinementThread, ADroppedWorkIsToldToStopAndNotWaitedFor)
{
    // The work refers to these locals, so the test may not return before ended is set, after which
    // the work touches none of them.
    std::atomic<bool> started(false), sawCancel(false), release(false), ended(false);
    auto thread = std::make_unique<RefinementThread>([&](const std::atomic<bool>& cancelled) {
        started = true;
        waitUntil(cancelled);
        sawCancel = true;
        waitUntil(release);
        ended = true;
        return std::optional<ModelScene::Refinement>();
    });
    waitUntil(started);
    EXPECT_FALSE(thread->done());
    thread.reset();
    waitUntil(sawCancel);
    // The work is still held by release, so reset() came back while it was running.
    EXPECT_FALSE(ended);
    release = true;
    waitUntil(ended);
}

}  // namespace
