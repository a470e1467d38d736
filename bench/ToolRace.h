#pragma once

// Times our operations against the command-line tools a person would otherwise use, in turns
// (ours, the tool's, ours, …) so that a busy machine slows both alike, and prints the medians and
// their ratio next to the goal.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <sys/resource.h>
#include <sys/wait.h>

#include <memory>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace kv::bench {

inline long peakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// One command of a pipeline: a program and its arguments.
struct Command
{
    QString program;
    QStringList arguments;
};

inline bool haveTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Runs a pipeline of commands in the C locale and answers its wall time; negative when a tool is
// missing or fails. Each command's output feeds the next; the last one writes to a temporary file,
// so no pipe can fill up while we wait, and `output` (when given) receives what it wrote. Not the
// null device: GNU grep notices that its output goes nowhere and stops at the first match, even
// with -c, so it would be timed doing a fraction of the work.
inline double pipelineSeconds(const std::vector<Command>& commands, QByteArray* output = nullptr)
{
    for (const auto& command : commands)
        if (!haveTool(command.program)) return -1;
    QTemporaryFile result;
    if (!result.open()) return -1;
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_qs, u"C"_qs);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessEnvironment(environment);
    }
    for (std::size_t i = 0; i + 1 < processes.size(); ++i)
        processes[i]->setStandardOutputProcess(processes[i + 1].get());
    processes.back()->setStandardOutputFile(result.fileName(), QIODevice::Truncate);
    QElapsedTimer timer;
    timer.start();
    // Readers first, so that every writer finds its reader running.
    for (std::size_t i = processes.size(); i-- > 0;)
        processes[i]->start(commands[i].program, commands[i].arguments);
    bool ok = true;
    for (auto& process : processes) {
        process->waitForFinished(-1);
        // A writer cut off by a reader that had enough (head) is no failure.
        if (process->exitStatus() != QProcess::NormalExit && process != processes.front()) ok = false;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (output) *output = result.readAll();
    return ok ? seconds : -1;
}

// The processor time (user and system) of the child processes that ended during `work`.
inline double childCpuSecondsOf(const std::function<void()>& work)
{
    const auto cpu = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double before = cpu();
    work();
    return cpu() - before;
}

inline double median(std::vector<double> values)
{
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct RaceResult
{
    double ours = 0;
    double tool = -1;
    double ratio() const { return tool > 0 ? ours / tool : -1; }
};

// `rounds` turns of ours then the tool's; the medians.
inline RaceResult race(int rounds, const std::function<void()>& ours, const std::function<double()>& tool)
{
    std::vector<double> mine;
    std::vector<double> theirs;
    for (int i = 0; i < rounds; ++i) {
        mine.push_back(secondsOf(ours));
        const double t = tool();
        if (t > 0) theirs.push_back(t);
    }
    return {median(mine), theirs.empty() ? -1 : median(theirs)};
}

inline void printHeader()
{
    std::printf("\n%-44s %9s %9s %7s  %s\n", "operation", "ours (s)", "tool (s)", "ratio", "goal");
}

inline void printRow(const char* operation, const RaceResult& result, const char* goal, bool met)
{
    if (result.tool <= 0)
        std::printf("%-44s %9.3f %9s %7s  %s (tool missing)\n", operation, result.ours, "-", "-", goal);
    else
        std::printf("%-44s %9.3f %9.3f %7.2f  %s %s\n", operation, result.ours, result.tool, result.ratio(),
                    goal, met ? "met" : "NOT MET");
    std::fflush(stdout);
}

} // namespace kv::bench

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace kv::bench {

// A "Vm…:" figure of this process, in KiB.
inline long statusKiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            long value = -1;
            status >> value;
            return value;
        }
    return -1;
}

// How far the resident memory grows while `work` runs, in KiB: it runs in a child process that
// first hands freed memory back and sets its peak back to what it holds (clear_refs), and reads
// the peak when the work is done.
inline long memoryGrowthKiB(const std::function<void()>& work)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Memory the parent freed stays resident and would be reused unseen: give it back first.
        malloc_trim(0);
        {
            std::ofstream("/proc/self/clear_refs") << "5";
        }
        const long before = statusKiB("VmHWM:");
        work();
        const long growth = statusKiB("VmHWM:") - before;
        (void)!write(pipeEnds[1], &growth, sizeof growth);
        _exit(0);
    }
    close(pipeEnds[1]);
    long growth = -1;
    if (child < 0 || read(pipeEnds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return growth;
}

} // namespace kv::bench
