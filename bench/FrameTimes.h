#pragma once

// The time of each frame of a benchmark's loop, told beside the limit a frame must stay under: the
// mean, the p90 and the slowest frame, in milliseconds.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace kv::bench {

class FrameTimes
{
public:
    void start() { m_clock.start(); }
    void stop() { m_frames.push_back(double(m_clock.nsecsElapsed()) / 1e6); }
    void report(benchmark::State& state, double goalMs)
    {
        if (m_frames.empty()) return;
        std::sort(m_frames.begin(), m_frames.end());
        double sum = 0;
        for (const double f : m_frames) sum += f;
        state.counters["frame_ms"] = sum / double(m_frames.size());
        state.counters["p90_ms"] = m_frames[std::min(m_frames.size() - 1, m_frames.size() * 9 / 10)];
        state.counters["worst_ms"] = m_frames.back();
        state.counters["goal_ms"] = goalMs;
    }

private:
    QElapsedTimer m_clock;
    std::vector<double> m_frames;
};

} // namespace kv::bench
