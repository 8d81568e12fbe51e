#ifndef CORVALE_MESHVIEW_VIEWER_STOPSIGNALS_H
#define CORVALE_MESHVIEW_VIEWER_STOPSIGNALS_H

#include <functional>

// SIGINT and SIGTERM end the model viewer promptly, with status 128 plus the
// signal's number, and leave no temporary file behind. No handler breaks
// into other code: both signals are blocked in every thread and taken by a
// thread of their own (sigwait), which notes the signal for the loops that
// ask Requested(), and wakes the event loop. Where the program has not ended
// a moment later (it was reading a model, or inside one long GL call), that
// thread ends the process itself, though not while work run by Unforced is
// under way: that work asks Requested() often and cleans up after itself.
class StopSignals {
public:
    // Before any other thread starts: the threads started later inherit the
    // blocked signals. Without a thread to spare, the signals are left as
    // they were.
    static void Catch();
    // Whether a signal has asked the program to stop; from any thread.
    static bool Requested();
    // 128 plus the signal's number; 0 before one came.
    static int Status();
    // Called on the signals' thread when one comes, to wake the event loop;
    // null: nothing. Set to null before what it wakes goes away.
    static void SetWake(std::function<void()> wake);
    // Runs work; the process is not ended under it.
    static void Unforced(const std::function<void()>& work);
};

#endif
