#pragma once

// A photographed paper form (a delivery note, a timesheet, an order form) becomes an app. The road:
// the picture's text is recognised as lines, top to bottom, with the cells of a line separated by
// tabs; the lines are read by rules into a paper (a title, fields with their printed examples, at
// most one table and the lines left over), which the on-device model may add to; the paper is
// written as an app plan and built by the builder of AI designs, and each list screen loads its
// records when it opens.
//
// The readers know German and English forms; dates on paper are read day first.

#include "ai/AIPlan.h"
#include "ai/AIPlanBuilder.h"
#include "platform/TextRecognizer.h"
#include "preview/OnDeviceModel.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <expected>
#include <memory>
#include <variant>

namespace kv::PaperToApp {

// What goes wrong on the road from a picture to an app, each with its sentence for the person.
struct Failure
{
    enum class Kind {
        unreadable,   // the picture cannot be opened or drawn; `sentence` says which and why
        nothingFound, // no line on the picture, or neither a field nor a table column in them
    };
    Kind kind = Kind::nothingFound;
    QString sentence; // the whole sentence of `unreadable`

    static Failure unreadable(QString sentence) { return Failure{Kind::unreadable, std::move(sentence)}; }
    static Failure nothingFound() { return Failure{Kind::nothingFound, {}}; }

    QString description() const;
    bool operator==(const Failure&) const = default;
};

// Reading a picture fails on the picture, or with the recogniser's own failure passed on unchanged.
using PictureFailure = std::variant<Failure, TextRecognizer::Failure>;
// Making the app fails when nothing was found, or (never for a paper read here) when the plan
// written for the paper cannot be read back.
using AppFailure = std::variant<Failure, AIDesigner::DecodingError>;

QString description(const PictureFailure& failure);
QString description(const AppFailure& failure);

// One field a person fills in: the caption printed on the paper and the example value beside it.
struct Field
{
    QString caption;
    QString example;

    bool operator==(const Field&) const = default;
};

// What was read off a form.
struct Paper
{
    QString title = u"Form"_qs;   // tidied
    QList<Field> fields;          // in the paper's order; in a rule reading no two share a caption
    QStringList tableColumns;     // tidied; empty without a table
    QList<QStringList> tableRows; // each with exactly one cell per column, as printed
    QStringList unplaced;         // the lines that became nothing, trimmed, tabs kept

    bool operator==(const Paper&) const = default;
};

// A finished road: the paper the plan was made of, the lines as given, and the built project with
// the builder's notes followed by the note on the lines that became nothing.
struct Outcome
{
    Paper paper;
    QStringList lines;
    AIPlanBuilder::Result result;
};

// --- Reading the picture

// The settings the recogniser is asked for: accurate, with language correction, German before
// English.
const TextRecognizer::Settings& recognitionSettings();
// The lines of the picture in the file; an empty list when it holds no text.
std::expected<QStringList, PictureFailure> readPicture(const QString& path, TextRecognizer& recognizer);
std::expected<QStringList, TextRecognizer::Failure> recognizeLines(const QImage& picture,
                                                                   TextRecognizer& recognizer);
// The recognised pieces as lines: each line gathers the pieces whose centres lie near its first
// piece's, top to bottom; the cells of a line stand left to right, joined with a tab.
QStringList linesOf(const QList<RecognizedText>& pieces);

// --- Reading the lines by rules

Paper readByRules(const QStringList& lines);
// The rule reading with what the model read of the same lines, where the lines bear it out.
Paper mergeModelReading(const Paper& rules, const QString& title, const QList<Field>& fields,
                        const QStringList& tableColumns, const QStringList& lines);
// A caption, title or column heading without spaces, full stops and colons at its ends, with a
// capital first letter; a text all in capitals becomes words with capital first letters.
QString tidyCaption(const QString& text);
// The text with its first character (as a reader sees it) in upper case, the rest unchanged.
QString withCapitalFirst(const QString& text);
// Whether a text is a number once currency signs, separators and spaces are taken out.
bool looksLikeNumber(const QString& text);
// The cells filled up with empty texts, or cut, to exactly `count` cells.
QStringList padRow(QStringList cells, qsizetype count);

// --- Reading the lines with the on-device model

// What the model is told, and the shape its answer must have (written after the lines).
const QString& modelInstructions();
const QString& modelAnswerShape();
// The rule reading with what the model read added; the rule reading unchanged when the model is not
// available or its answer fails or cannot be read.
QCoro::Task<Paper> readWithModel(QStringList lines, Paper rules, std::shared_ptr<OnDeviceModel> model);

// --- From a paper to a plan

std::expected<AIDesigner::Plan, AIDesigner::DecodingError> plan(const Paper& paper);
// A caption as a name: its runs of letters and digits with capital first letters, run together,
// umlauts and "ß" spelt out; "Form" when nothing is left.
QString nameFromCaption(const QString& text);
// A date written day first ("12.3.24", "5/11/2023") as "yyyy-MM-dd"; any other text unchanged.
QString isoDate(const QString& text);
// The plan column of a lines table: a number column when every row has a number there.
QJsonObject lineColumn(qsizetype index, const QString& name, const QList<QStringList>& rows);

// --- The whole road

// The lines become a built project. The model is asked only when `useModel` is set.
QCoro::Task<std::expected<Outcome, AppFailure>> makeApp(QStringList lines, bool useModel,
                                                        std::shared_ptr<OnDeviceModel> model);

} // namespace kv::PaperToApp
