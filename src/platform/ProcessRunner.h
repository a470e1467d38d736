#pragma once

// The one way the designer starts another program: the executable by its absolute path and the
// arguments as they are, never through a shell. The call blocks its thread until the program has
// ended, or until the time limit has passed and the program has been stopped.
//
// A program started here ends with the designer however the designer ends (a crash or a kill -9
// included): it gets a parent-death signal, since nobody would wait for it any more. A program
// that reads what a person or a file gives it can be held to limits of its own as well, which it
// keeps without the designer (a designer stopped in a debugger or under a SIGSTOP included).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace kv {

class ProcessRunner
{
public:
    struct Result
    {
        int status = -1;   // the exit status; -1 when the program did not start or was stopped
        QByteArray output; // what it wrote to standard output
        QString errorText; // its standard error as UTF-8 (empty when that does not decode), or
                           // why it did not start or was stopped
        bool timedOut = false;
        bool outputTooLong = false; // stopped for writing more than its output limit

        // The standard output as UTF-8; empty when it is not UTF-8.
        QString outputText() const;
        bool operator==(const Result&) const = default;
    };

    // What the program is held to.
    struct Limits
    {
        // Past this the designer kills the program; none: it waits for its end.
        std::optional<std::chrono::milliseconds> time;
        // A program that writes more than this to its standard output is killed as soon as it has
        // (what it wrote is not kept).
        std::optional<qint64> output;
        // Limits the program keeps of itself, without the designer: it ends by its own clock after
        // this long (wall time and processor time alike). Such a program leads a process group of
        // its own, so that whatever it starts is stopped with it, and reads no input.
        std::optional<std::chrono::seconds> ownTime;
        // The most address space it may take, in bytes.
        std::optional<qint64> ownMemory;
    };

    // Runs the program to its end; with a time limit a program still running then is killed, and
    // with an output limit a program that writes more than that to its standard output is killed
    // as soon as it has (what it wrote is not kept).
    static Result run(const QString& executable, const QStringList& arguments,
                      std::optional<std::chrono::milliseconds> timeLimit = std::nullopt,
                      std::optional<qint64> outputLimit = std::nullopt);
    static Result run(const QString& executable, const QStringList& arguments, const Limits& limits);
};

} // namespace kv
