// Reading a photographed form: the picture's pieces of text become lines, top to bottom.

#include "ai/PaperToApp.h"

#include "core/values/TextRules.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace kv::PaperToApp {

namespace {

// A piece of text with its left edge, the centre of its box measured from the top, and its height,
// all in fractions of the picture.
struct Piece
{
    QString text;
    double x = 0;
    double y = 0;
    double height = 0;
};

} // namespace

const TextRecognizer::Settings& recognitionSettings()
{
    static const TextRecognizer::Settings settings{TextRecognizer::Settings::Level::accurate, true,
                                                   QStringList{u"de-DE"_qs, u"en-US"_qs}};
    return settings;
}

std::expected<QStringList, PictureFailure> readPicture(const QString& path, TextRecognizer& recognizer)
{
    const QString fileName = QFileInfo(path).fileName();
    // Only a regular file: a pipe or a device under the name would hold the reading forever.
    const QString cannotOpen = fileName + u" is not a picture this computer can open."_qs;
    QFile file(path);
    if (!RegularFile::open(file)) return std::unexpected(Failure::unreadable(cannotOpen));
    QImageReader reader(&file);
    // A phone's photo is stored as the sensor saw it, with a note on how to turn it.
    reader.setAutoTransform(true);
    if (!reader.canRead()) return std::unexpected(Failure::unreadable(cannotOpen));
    const QImage picture = reader.read();
    if (picture.isNull()) return std::unexpected(Failure::unreadable(fileName + u" could not be drawn."_qs));
    auto lines = recognizeLines(picture, recognizer);
    if (!lines) return std::unexpected(lines.error());
    return *lines;
}

std::expected<QStringList, TextRecognizer::Failure> recognizeLines(const QImage& picture,
                                                                   TextRecognizer& recognizer)
{
    auto found = recognizer.recognize(picture, recognitionSettings());
    if (!found) return std::unexpected(found.error());
    return linesOf(*found);
}

QStringList linesOf(const QList<RecognizedText>& found)
{
    QList<Piece> pieces;
    for (const RecognizedText& each : found) {
        const QString text = trimBlanks(each.text).toString();
        if (text.isEmpty()) continue;
        pieces.append(Piece{text, each.x, 1.0 - (each.y + each.height / 2), each.height});
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.y < b.y; });

    // Each piece is measured against the first piece of the latest line only, so a slanted line
    // breaks where it has drifted too far from where it began.
    QList<QList<Piece>> lines;
    for (const Piece& piece : pieces) {
        if (!lines.isEmpty()) {
            const Piece& anchor = lines.last().first();
            if (std::abs(anchor.y - piece.y) < 0.6 * std::max(anchor.height, piece.height)) {
                lines.last().append(piece);
                continue;
            }
        }
        lines.append(QList<Piece>{piece});
    }

    QStringList texts;
    for (QList<Piece>& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Piece& a, const Piece& b) { return a.x < b.x; });
        QStringList cells;
        for (const Piece& piece : line)
            cells.append(piece.text);
        texts.append(cells.join(u'\t'));
    }
    return texts;
}

} // namespace kv::PaperToApp
