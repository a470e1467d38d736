#pragma once

// The text recogniser of the platform: a picture in, the pieces of text on it out, each with its
// best reading and where it lies. On Linux it is tesseract.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <memory>

namespace kv {

// One piece of text found on a picture. The box is measured in fractions of the picture (0 to 1)
// with its origin at the bottom left, so `y` is the box's lower edge counted from the bottom.
struct RecognizedText
{
    QString text;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const RecognizedText&) const = default;
};

class TextRecognizer
{
public:
    struct Settings
    {
        enum class Level { fast, accurate };
        Level level = Level::accurate;
        // Whether the words read are checked against the languages' word lists.
        bool usesLanguageCorrection = true;
        // Languages as "de-DE", "en-US", the first the most likely.
        QStringList languages;

        bool operator==(const Settings&) const = default;
    };

    // Why a picture could not be read, as a sentence for the person.
    struct Failure
    {
        QString description;
        bool operator==(const Failure&) const = default;
    };

    virtual ~TextRecognizer() = default;
    // The pieces in the recogniser's own order; an empty list when the picture holds no text.
    virtual std::expected<QList<RecognizedText>, Failure> recognize(const QImage& picture,
                                                                    const Settings& settings) = 0;

    // The recogniser of this system.
    static std::shared_ptr<TextRecognizer> system();
};

} // namespace kv
