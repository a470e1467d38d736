#include "platform/TesseractRecognizer.h"

#include <QLocale>
#include <QRect>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <string>
#include <vector>

namespace kv {

namespace {

// Words further apart than this many line heights belong to different pieces: a space between words
// is a third of a line, the gap between the cells of a table or a caption set far from its value is
// wider than a whole one.
constexpr double pieceGap = 1.0;

QString utf8Text(char* text)
{
    const QString out = QString::fromUtf8(text);
    delete[] text;
    return out;
}

QRect box(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!it.BoundingBox(level, &left, &top, &right, &bottom)) return {};
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The run of words as a piece, measured from the bottom left of the picture.
RecognizedText piece(const QStringList& words, const QRect& area, QSize size)
{
    const double width = size.width();
    const double height = size.height();
    return RecognizedText{words.join(u' '), area.left() / width, 1.0 - (area.bottom() + 1) / height,
                          area.width() / width, area.height() / height};
}

} // namespace

QString TesseractRecognizer::dataName(const QString& languageTag)
{
    const QLocale locale(languageTag);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return {};
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T);
}

QStringList TesseractRecognizer::installedData()
{
    // Only a started engine knows its data folder; English is the one language every installation
    // of the designer carries, so the engine is started on it once and asked for the rest.
    static const QStringList installed = [] {
        QStringList names;
        tesseract::TessBaseAPI engine;
        if (engine.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) return names;
        std::vector<std::string> found;
        engine.GetAvailableLanguagesAsVector(&found);
        for (const std::string& name : found)
            names.append(QString::fromStdString(name));
        return names;
    }();
    return installed;
}

std::expected<QList<RecognizedText>, TextRecognizer::Failure>
TesseractRecognizer::recognize(const QImage& picture, const Settings& settings)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return std::unexpected(Failure{u"The picture is empty."_qs});

    const QStringList installed = installedData();
    QStringList languages;
    QStringList missing;
    for (const QString& tag : settings.languages) {
        const QString name = dataName(tag);
        if (name.isEmpty() || languages.contains(name)) continue;
        (installed.contains(name) ? languages : missing).append(name);
    }
    if (languages.isEmpty())
        return std::unexpected(
            Failure{u"Text recognition has no language data for "_qs +
                    (missing.isEmpty() ? u"the languages asked for"_qs : missing.join(u", "_qs)) +
                    u"; install tesseract's data for it."_qs});

    // Tesseract's long short-term memory engine is its accurate one; it has no faster one worth the
    // name, so both levels read with it. Language correction is its word lists.
    std::vector<std::string> names;
    std::vector<std::string> values;
    if (!settings.usesLanguageCorrection) {
        names = {"load_system_dawg", "load_freq_dawg"};
        values = {"0", "0"};
    }
    tesseract::TessBaseAPI engine;
    if (engine.Init(nullptr, languages.join(u'+').toUtf8().constData(), tesseract::OEM_LSTM_ONLY, nullptr, 0,
                    &names, &values, false) != 0)
        return std::unexpected(Failure{u"Text recognition could not start."_qs});
    engine.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);

    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    engine.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    const int dotsPerInch = qRound(grey.dotsPerMeterX() * 0.0254);
    engine.SetSourceResolution(dotsPerInch >= 70 ? dotsPerInch : 300);
    if (engine.Recognize(nullptr) != 0) return std::unexpected(Failure{u"Text recognition failed."_qs});

    QList<RecognizedText> pieces;
    const std::unique_ptr<tesseract::ResultIterator> it(engine.GetIterator());
    if (!it || it->Empty(tesseract::RIL_WORD)) return pieces;

    QStringList words;
    QRect area;
    int lineHeight = 0;
    const auto flush = [&] {
        if (!words.isEmpty()) pieces.append(piece(words, area, grey.size()));
        words.clear();
        area = {};
    };
    do {
        if (it->Empty(tesseract::RIL_WORD)) continue;
        const QString word = utf8Text(it->GetUTF8Text(tesseract::RIL_WORD)).trimmed();
        const QRect wordBox = box(*it, tesseract::RIL_WORD);
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            flush();
            lineHeight = box(*it, tesseract::RIL_TEXTLINE).height();
        } else if (!words.isEmpty() && wordBox.left() - area.right() > pieceGap * lineHeight) {
            flush();
        }
        if (word.isEmpty()) continue;
        words.append(word);
        area = area.isNull() ? wordBox : area.united(wordBox);
    } while (it->Next(tesseract::RIL_WORD));
    flush();
    return pieces;
}

} // namespace kv
