#pragma once

// Reading USDZ part files: OpenUSD (Pixar's `pxr` modules for Python, installed from usd-core into
// the checkout's own virtual environment by scripts/install-deps.sh) reads the package in a program
// of ours (USDZReader.py) that runs as a separate process with the package's path as its one
// argument. It walks the stage's meshes, triangulates them in world space and writes them out in a
// compact binary answer, which is read here as untrusted input: every count and size is checked
// against the bytes that came and against the budget of a board.

#include <QByteArrayView>
#include <QColor>
#include <QString>

#include <chrono>
#include <expected>
#include <optional>
#include <vector>

namespace kv {

class USDZReader
{
public:
    // Larger packages are refused before they are read.
    static constexpr qint64 maxBytes = 256LL * 1024 * 1024;
    // A reader still running then is stopped.
    static constexpr std::chrono::milliseconds timeLimit{60'000};
    // The reader keeps limits of its own, so that it ends however the designer ends (a designer
    // killed or stopped included): its time ends a few seconds after the designer's, and it may
    // take at most this much address space (a board's whole budget needs about 1.5 GB).
    static constexpr std::chrono::seconds ownTimeAfterLimit{5};
    static constexpr qint64 memoryLimit = 2LL << 30;

    // Triangles grouped by the colour the file gives them: nine floats (three corners) per triangle
    // in the stage's world space with y up; no colour where the file sets none.
    struct Piece
    {
        std::optional<QColor> colour;
        std::vector<float> positions;
    };
    struct Scene
    {
        std::vector<Piece> pieces;
        qint64 triangles = 0;
    };

    struct Failure
    {
        enum class Reason {
            notInstalled,
            unreadable,
            tooLarge,
            notAPackage,
            noMeshes,
            overBudget,
            timedOut,
            badAnswer
        };
        Reason reason = Reason::unreadable;
        QString fileName;
        qint64 triangles = 0;
        qint64 allowance = 0;
        qint64 seconds = 0; // the time limit a reader ran into
        bool operator==(const Failure&) const = default;

        // The whole sentence for the person.
        QString description() const;
    };

    // Where OpenUSD is: the Python of the checkout's virtual environment, and how long a reading may take.
    struct Setup
    {
        std::optional<QString> python;
        std::chrono::milliseconds timeLimit = USDZReader::timeLimit;
    };
    // The Python with OpenUSD that scripts/install-deps.sh installs; none where it is not installed.
    static std::optional<QString> installedPython();
    static Setup installed() { return Setup{installedPython()}; }

    // The sentence a board shows while OpenUSD is missing.
    static QString missingSentence();

    // Reads a package with the reader program, refusing it when it is larger than maxBytes, does not
    // begin as a zip archive, or holds more than `allowance` triangles. Blocks its thread.
    static std::expected<Scene, Failure> readFile(const QString& path, qint64 allowance, const Setup& setup);

    // The reader program's own text.
    static QString program();
    // The most bytes a truthful answer can take (a scene at a board's whole budget).
    static qint64 maxAnswerBytes();
    // Reads the reader's answer; none when it breaks the format in any way. Colours are grouped:
    // when a scene has more than maxColours of them, each channel is kept to 16 steps.
    static constexpr qsizetype maxColours = 256;
    static std::optional<Scene> decode(QByteArrayView answer);
};

} // namespace kv
