/*
 * Collects stage times from a monotonic clock, which system clock changes cannot disturb, and
 * summarises them by rank.
 */
#ifndef CORVALE_BENCH_FRAMESAMPLES_H
#define CORVALE_BENCH_FRAMESAMPLES_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Millisecond timings of one stage of a frame, reported as median and 90th
// percentile.
struct FrameSamples {
    const char* name;
    std::vector<double> ms;

    // Sorts a copy, so ms keeps its frame order, and picks the nearest rank: 400 samples give
    // index 200 for 0.5. Needs at least one sample.
    double quantile(double q) const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::size_t(q * double(sorted.size() - 1) + 0.5)];
    }
    void print() const { std::printf("%-12s median %7.2f ms   p90 %7.2f ms\n", name, quantile(0.5), quantile(0.9)); }
};

#endif
