#include "platform/TesseractRecognizer.h"

#include "platform/SharedLibrary.h"

#include <QLocale>
#include <QRect>

// Only tesseract's C interface is used, and only through the library opened on the first picture:
// a program that never reads a picture does not load tesseract (nor the archive, network and image
// libraries it brings).
#include <tesseract/capi.h>
#include <tesseract/version.h>

#include <string>
#include <vector>

namespace kv {

namespace {

// Words further apart than this many line heights belong to different pieces: a space between words
// is a third of a line, the gap between the cells of a table or a caption set far from its value is
// wider than a whole one.
constexpr double pieceGap = 1.0;

#define KV_STRINGIFY_VERSION(major) #major
#define KV_TESSERACT_FILE(major) "libtesseract.so." KV_STRINGIFY_VERSION(major)

// Tesseract's functions, found in the library when it is first needed.
struct TesseractFunctions
{
    decltype(&::TessBaseAPICreate) TessBaseAPICreate = nullptr;
    decltype(&::TessBaseAPIDelete) TessBaseAPIDelete = nullptr;
    decltype(&::TessBaseAPIInit4) TessBaseAPIInit4 = nullptr;
    decltype(&::TessBaseAPIGetAvailableLanguagesAsVector) TessBaseAPIGetAvailableLanguagesAsVector = nullptr;
    decltype(&::TessDeleteTextArray) TessDeleteTextArray = nullptr;
    decltype(&::TessDeleteText) TessDeleteText = nullptr;
    decltype(&::TessBaseAPISetPageSegMode) TessBaseAPISetPageSegMode = nullptr;
    decltype(&::TessBaseAPISetImage) TessBaseAPISetImage = nullptr;
    decltype(&::TessBaseAPISetSourceResolution) TessBaseAPISetSourceResolution = nullptr;
    decltype(&::TessBaseAPIRecognize) TessBaseAPIRecognize = nullptr;
    decltype(&::TessBaseAPIGetIterator) TessBaseAPIGetIterator = nullptr;
    decltype(&::TessResultIteratorDelete) TessResultIteratorDelete = nullptr;
    decltype(&::TessResultIteratorGetPageIteratorConst) TessResultIteratorGetPageIteratorConst = nullptr;
    decltype(&::TessResultIteratorGetUTF8Text) TessResultIteratorGetUTF8Text = nullptr;
    decltype(&::TessResultIteratorNext) TessResultIteratorNext = nullptr;
    decltype(&::TessPageIteratorIsAtBeginningOf) TessPageIteratorIsAtBeginningOf = nullptr;
    decltype(&::TessPageIteratorBoundingBox) TessPageIteratorBoundingBox = nullptr;
};

// The functions, or the sentence saying why text recognition cannot start.
const std::expected<TesseractFunctions, QString>& tesseract()
{
    static const std::expected<TesseractFunctions, QString> functions =
        []() -> std::expected<TesseractFunctions, QString> {
        static SharedLibrary library(KV_TESSERACT_FILE(TESSERACT_MAJOR_VERSION), u"Text recognition"_qs);
        TesseractFunctions f;
        const auto bound = library.bind({
            KV_LIBRARY_MEMBER(f, TessBaseAPICreate),
            KV_LIBRARY_MEMBER(f, TessBaseAPIDelete),
            KV_LIBRARY_MEMBER(f, TessBaseAPIInit4),
            KV_LIBRARY_MEMBER(f, TessBaseAPIGetAvailableLanguagesAsVector),
            KV_LIBRARY_MEMBER(f, TessDeleteTextArray),
            KV_LIBRARY_MEMBER(f, TessDeleteText),
            KV_LIBRARY_MEMBER(f, TessBaseAPISetPageSegMode),
            KV_LIBRARY_MEMBER(f, TessBaseAPISetImage),
            KV_LIBRARY_MEMBER(f, TessBaseAPISetSourceResolution),
            KV_LIBRARY_MEMBER(f, TessBaseAPIRecognize),
            KV_LIBRARY_MEMBER(f, TessBaseAPIGetIterator),
            KV_LIBRARY_MEMBER(f, TessResultIteratorDelete),
            KV_LIBRARY_MEMBER(f, TessResultIteratorGetPageIteratorConst),
            KV_LIBRARY_MEMBER(f, TessResultIteratorGetUTF8Text),
            KV_LIBRARY_MEMBER(f, TessResultIteratorNext),
            KV_LIBRARY_MEMBER(f, TessPageIteratorIsAtBeginningOf),
            KV_LIBRARY_MEMBER(f, TessPageIteratorBoundingBox),
        });
        if (!bound) return std::unexpected(bound.error());
        return f;
    }();
    return functions;
}

// One engine, deleted with its scope.
struct TesseractEngine
{
    explicit TesseractEngine(const TesseractFunctions& functions) : f(functions), api(f.TessBaseAPICreate()) {}
    const TesseractFunctions& f;
    TessBaseAPI* api;
    ~TesseractEngine() { f.TessBaseAPIDelete(api); }
    TesseractEngine(const TesseractEngine&) = delete;
    TesseractEngine& operator=(const TesseractEngine&) = delete;
};

QRect tesseractBox(const TesseractFunctions& f, const TessPageIterator* it, TessPageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!f.TessPageIteratorBoundingBox(it, level, &left, &top, &right, &bottom)) return {};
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
        const auto& functions = tesseract();
        if (!functions) return names;
        const TesseractFunctions& f = *functions;
        TesseractEngine engine(f);
        if (f.TessBaseAPIInit4(engine.api, nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, nullptr, nullptr, 0, false) != 0)
            return names;
        char** found = f.TessBaseAPIGetAvailableLanguagesAsVector(engine.api);
        for (char** name = found; name && *name; ++name)
            names.append(QString::fromUtf8(*name));
        f.TessDeleteTextArray(found);
        return names;
    }();
    return installed;
}

std::expected<QList<RecognizedText>, TextRecognizer::Failure>
TesseractRecognizer::recognize(const QImage& picture, const Settings& settings)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return std::unexpected(Failure{u"The picture is empty."_qs});

    const auto& functions = tesseract();
    if (!functions) return std::unexpected(Failure{functions.error()});
    const TesseractFunctions& f = *functions;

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
    std::vector<char*> names;
    std::vector<char*> values;
    char loadSystemWords[] = "load_system_dawg";
    char loadFrequentWords[] = "load_freq_dawg";
    char off[] = "0";
    if (!settings.usesLanguageCorrection) {
        names = {loadSystemWords, loadFrequentWords};
        values = {off, off};
    }
    TesseractEngine engine(f);
    if (f.TessBaseAPIInit4(engine.api, nullptr, languages.join(u'+').toUtf8().constData(), tesseract::OEM_LSTM_ONLY, nullptr,
                           0, names.data(), values.data(), names.size(), false) != 0)
        return std::unexpected(Failure{u"Text recognition could not start."_qs});
    f.TessBaseAPISetPageSegMode(engine.api, tesseract::PSM_SPARSE_TEXT);

    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    f.TessBaseAPISetImage(engine.api, grey.constBits(), grey.width(), grey.height(), 1,
                          static_cast<int>(grey.bytesPerLine()));
    const int dotsPerInch = qRound(grey.dotsPerMeterX() * 0.0254);
    f.TessBaseAPISetSourceResolution(engine.api, dotsPerInch >= 70 ? dotsPerInch : 300);
    if (f.TessBaseAPIRecognize(engine.api, nullptr) != 0)
        return std::unexpected(Failure{u"Text recognition failed."_qs});

    QList<RecognizedText> pieces;
    const std::unique_ptr<TessResultIterator, decltype(f.TessResultIteratorDelete)> it(
        f.TessBaseAPIGetIterator(engine.api), f.TessResultIteratorDelete);
    if (!it) return pieces;
    const TessPageIterator* page = f.TessResultIteratorGetPageIteratorConst(it.get());

    QStringList words;
    QRect area;
    int lineHeight = 0;
    const auto flush = [&] {
        if (!words.isEmpty()) pieces.append(piece(words, area, grey.size()));
        words.clear();
        area = {};
    };
    do {
        // No text where the iterator stands on no word (an empty page, a block without words).
        char* text = f.TessResultIteratorGetUTF8Text(it.get(), tesseract::RIL_WORD);
        if (!text) continue;
        const QString word = QString::fromUtf8(text).trimmed();
        f.TessDeleteText(text);
        const QRect wordBox = tesseractBox(f, page, tesseract::RIL_WORD);
        if (f.TessPageIteratorIsAtBeginningOf(page, tesseract::RIL_TEXTLINE)) {
            flush();
            lineHeight = tesseractBox(f, page, tesseract::RIL_TEXTLINE).height();
        } else if (!words.isEmpty() && wordBox.left() - area.right() > pieceGap * lineHeight) {
            flush();
        }
        if (word.isEmpty()) continue;
        words.append(word);
        area = area.isNull() ? wordBox : area.united(wordBox);
    } while (f.TessResultIteratorNext(it.get(), tesseract::RIL_WORD));
    flush();
    return pieces;
}

} // namespace kv
