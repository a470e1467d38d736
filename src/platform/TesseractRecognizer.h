#pragma once

// The text recogniser on tesseract. Tesseract reads a picture as lines of words; a piece here is a
// run of words on one line, so the cells of a table row, set apart by wide gaps, come out as pieces
// of their own, as a form's reader expects them.

#include "platform/TextRecognizer.h"

namespace kv {

class TesseractRecognizer final : public TextRecognizer
{
public:
    std::expected<QList<RecognizedText>, Failure> recognize(const QImage& picture,
                                                            const Settings& settings) override;

    // Tesseract's name of a language's data ("deu" for "de-DE"); empty for a tag naming no language.
    static QString dataName(const QString& languageTag);
    // The languages whose data is installed, by tesseract's names.
    static QStringList installedData();
};

} // namespace kv
