#include "StopSignals.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// How long the program has to end by itself after a signal.
const std::chrono::milliseconds kGrace(500);
const int kStatusBase = 128;

std::atomic<int> g_signal(0);

// Never destroyed: the signals' thread may use them while the program's
// static objects go.
std::mutex& guard()
{
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

std::condition_variable& unforcedEnded()
{
    static std::condition_variable* const ended = new std::condition_variable;
    return *ended;
}

// Both under guard().
std::function<void()>& wake()
{
    static std::function<void()>* const function = new std::function<void()>;
    return *function;
}
int g_unforced = 0;

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void takeSignals(sigset_t set)
{
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    g_signal = signal;
    {
        const std::lock_guard<std::mutex> lock(guard());
        if (wake())
            wake()();
    }
    std::this_thread::sleep_for(kGrace);
    std::unique_lock<std::mutex> lock(guard());
    // Work that ends after the signal has seen it and cleaned up; what
    // follows it gets the same time again to end the program.
    while (g_unforced > 0) {
        unforcedEnded().wait(lock, [] { return g_unforced == 0; });
        lock.unlock();
        std::this_thread::sleep_for(kGrace);
        lock.lock();
    }
    // Still holding the lock: no Unforced work begins any more.
    _exit(kStatusBase + signal);
}

void endUnforced()
{
    const std::lock_guard<std::mutex> lock(guard());
    --g_unforced;
    unforcedEnded().notify_all();
}

}  // namespace

void StopSignals::Catch()
{
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    try {
        std::thread(takeSignals, set).detach();
    } catch (const std::system_error&) {
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

bool StopSignals::Requested() { return g_signal != 0; }

int StopSignals::Status() { return Requested() ? kStatusBase + g_signal : 0; }

void StopSignals::SetWake(std::function<void()> function)
{
    const std::lock_guard<std::mutex> lock(guard());
    wake() = std::move(function);
}

void StopSignals::Unforced(const std::function<void()>& work)
{
    {
        const std::lock_guard<std::mutex> lock(guard());
        ++g_unforced;
    }
    try {
        work();
    } catch (...) {
        endUnforced();
        throw;
    }
    endUnforced();
}
