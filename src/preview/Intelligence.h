#pragma once

// The on-device language service the preview's language steps talk to. Where the device has no
// model the service says why (`modelUnavailableReason`), and the steps follow the project's choice
// for that case.

#include "core/values/EnumTable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

#include <qcoro/qcorotask.h>

#include <optional>

namespace kv {

// What a model task gives back.
struct IntelligenceResult
{
    enum class Kind { answer, fields, simpleFields, unavailable };

    Kind kind = Kind::unavailable;
    QString text; // the answer, or why the model gave nothing
    QHash<QString, QString> fields;

    static IntelligenceResult answer(QString text) { return {Kind::answer, std::move(text), {}}; }
    static IntelligenceResult unavailable(QString why) { return {Kind::unavailable, std::move(why), {}}; }
    bool operator==(const IntelligenceResult&) const = default;
};

enum class SummaryLength { oneSentence, threePoints, paragraph };
enum class RewriteTone { friendly, formal, brief, corrected };
enum class AnswerShape { oneSentence, number, yesOrNo };

template <> struct EnumTable<SummaryLength>
{
    static constexpr auto rows = std::to_array<EnumRow<SummaryLength>>({
        {SummaryLength::oneSentence, u"One sentence"},
        {SummaryLength::threePoints, u"Three points"},
        {SummaryLength::paragraph, u"A paragraph"},
    });
};
static_assert(tableIsInDeclarationOrder<SummaryLength>());

template <> struct EnumTable<RewriteTone>
{
    static constexpr auto rows = std::to_array<EnumRow<RewriteTone>>({
        {RewriteTone::friendly, u"Friendly"},
        {RewriteTone::formal, u"Formal"},
        {RewriteTone::brief, u"Short"},
        {RewriteTone::corrected, u"Corrected"},
    });
};
static_assert(tableIsInDeclarationOrder<RewriteTone>());

template <> struct EnumTable<AnswerShape>
{
    static constexpr auto rows = std::to_array<EnumRow<AnswerShape>>({
        {AnswerShape::oneSentence, u"One sentence"},
        {AnswerShape::number, u"A number"},
        {AnswerShape::yesOrNo, u"Yes or no"},
    });
};
static_assert(tableIsInDeclarationOrder<AnswerShape>());

class Intelligence
{
public:
    virtual ~Intelligence() = default;

    // None when the on-device model can be used now, else why not.
    virtual std::optional<QString> modelUnavailableReason() const = 0;

    virtual QCoro::Task<IntelligenceResult> translate(QString text, QString language) = 0;
    virtual QCoro::Task<IntelligenceResult> summarize(QString text, SummaryLength length) = 0;
    virtual QCoro::Task<IntelligenceResult> rewrite(QString text, RewriteTone tone) = 0;
    virtual QCoro::Task<IntelligenceResult> ask(QString question, QString context, AnswerShape shape) = 0;

    // The sentiment score of the text's first paragraph, "%.2f"; "0.00" for the empty text.
    virtual QString sentimentScoreText(const QString& text) const = 0;
    // The BCP 47 code of the text's dominant language; none when no language stands out.
    virtual std::optional<QString> dominantLanguage(const QString& text) const = 0;
    // Why no language can be told at all on this system (the detector is missing), for the
    // person; none when it can.
    virtual std::optional<QString> languageDetectionUnavailableReason() const { return std::nullopt; }

    // The fields named by the keys read from the text (`fields`, or `simpleFields` when read by
    // rules); `unavailable` when the model gave nothing.
    virtual QCoro::Task<IntelligenceResult> extract(QString text, QStringList keys);
    // The option the text belongs to (an `answer`, empty when none fits).
    virtual QCoro::Task<IntelligenceResult> classify(QString text, QStringList options);
    // The candidates' indexes, most alike to the query first.
    virtual QList<qsizetype> rank(const QString& query, const QStringList& candidates) const;
    // Listens and calls the completion once with what was heard (`answer`) or why not (`unavailable`),
    // on any thread.
    virtual void dictate(QString language, std::function<void(IntelligenceResult)> completion);
    // Reads the text aloud; a new text waits for the one being spoken.
    virtual void speak(const QString& text, const QString& language);
};

} // namespace kv
