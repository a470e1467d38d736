#pragma once

// The one way the designer starts another program: the executable by its absolute path and the
// arguments as they are, never through a shell. The call blocks its thread until the program has
// ended, or until the time limit has passed and the program has been stopped.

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

    // Runs the program to its end; with a time limit a program still running then is killed, and
    // with an output limit a program that writes more than that to its standard output is killed
    // as soon as it has (what it wrote is not kept).
    static Result run(const QString& executable, const QStringList& arguments,
                      std::optional<std::chrono::milliseconds> timeLimit = std::nullopt,
                      std::optional<qint64> outputLimit = std::nullopt);
};

} // namespace kv
