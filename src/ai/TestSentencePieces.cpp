// Cutting a test sentence into clauses without cutting what it quotes or names: quoted texts are
// read whole (quotes inside quotes and apostrophes included), and a name or text of the design that
// holds a comma or an "and" stays one piece.
#include "ai/TestSentenceClauses.h"

#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/AppTestRunner.h"

#include <QRegularExpression>

#include <algorithm>

namespace kv::TestSentenceParser {

namespace {

constexpr auto unicodeWords = QRegularExpression::UseUnicodePropertiesOption;
constexpr QChar placeholderMark = u'\u0002';

// The separators of the step sentences' clauses, read the same way here.
const QRegularExpression& separator()
{
    static const QRegularExpression pattern(
        u"\\s*(?:,(?!\\s*(?:dass|that|weil|because)\\b)|;|\\.\\s|\\bund dann\\b|\\bund danach\\b|\\bund\\b|"
        u"\\bdann\\b|\\bdanach\\b|\\bthen\\b|\\band then\\b|\\band\\b|\\bafterwards\\b|\\bafter that\\b)\\s*"_qs,
        unicodeWords | QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& triggerPrefix()
{
    static const QRegularExpression pattern(u"^\\s*(?:wenn|when|bei|on|beim)\\b[^:]*:\\s*"_qs,
                                            unicodeWords | QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& placeholder()
{
    static const QRegularExpression pattern(u"\u0002(\\d+)\u0002"_qs, unicodeWords);
    return pattern;
}

// Words that only finish the clause before them ("turn it on and off").
const QSet<QString>& particles()
{
    static const QSet<QString> words{
        u"wieder"_qs, u"zu"_qs,  u"ab"_qs,     u"an"_qs,     u"auf"_qs,  u"ein"_qs,   u"aus"_qs,
        u"weg"_qs,    u"los"_qs, u"zurück"_qs, u"danach"_qs, u"dann"_qs, u"again"_qs, u"back"_qs,
        u"then"_qs,   u"off"_qs, u"on"_qs,     u"up"_qs,     u"down"_qs, u"away"_qs,  u"it"_qs,
        u"es"_qs,     u"ihn"_qs, u"sie"_qs,    u"das"_qs,    u"the"_qs};
    return words;
}

enum class Family { none, doubled, single };

Family familyOf(QChar c)
{
    if (c == u'"' || c == u'\u201C' || c == u'\u201D' || c == u'\u201E') return Family::doubled;
    if (c == u'\'' || c == u'\u2018' || c == u'\u2019') return Family::single;
    return Family::none;
}

bool isWordLetter(QChar c)
{
    return c.isLetterOrNumber();
}

// A quote that stands before a word, after none: it can open a quoted text.
bool canOpen(const QString& text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c == u'\u201D' || c == u'\u2019') return false;
    if (at + 1 >= text.size() || text.at(at + 1).isSpace()) return false;
    return c == u'\u201E' || at == 0 || !isWordLetter(text.at(at - 1));
}

// A quote that stands after a word, before none: it can close one.
bool canClose(const QString& text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c == u'\u201E' || c == u'\u2018') return false;
    if (at == 0 || text.at(at - 1).isSpace()) return false;
    return at + 1 >= text.size() || !isWordLetter(text.at(at + 1));
}

// Where the quoted text opened at `from` closes (the index of its closing quote), quotes of its
// kind inside it counted as nested; -1 when it does not close.
qsizetype closingQuote(const QString& text, qsizetype from)
{
    const QChar opener = text.at(from);
    // Typographic quotes say which way they face: „…“ and “…” close at their own closer, whatever
    // straight quotes stand inside ("12" screen").
    if (opener == u'\u201E' || opener == u'\u201C') {
        const auto opens = [&](QChar c) { return c == opener; };
        const auto closes = [&](QChar c) {
            return opener == u'\u201E' ? (c == u'\u201C' || c == u'\u201D') : c == u'\u201D';
        };
        qint64 depth = 1;
        for (qsizetype at = from + 1; at < text.size(); ++at) {
            if (closes(text.at(at)) && --depth == 0) return at;
            if (opens(text.at(at)) && !closes(text.at(at))) ++depth;
        }
    }
    // Straight quotes (and typographic ones that did not pair) open before a word and close after
    // one: "Say "hello" to Rex" holds "hello", and Rock'n'Roll keeps its apostrophes.
    const Family family = familyOf(opener);
    const bool straight = opener == u'"' || opener == u'\'';
    qint64 depth = 1;
    qsizetype lastClose = -1;
    for (qsizetype at = from + 1; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (familyOf(c) != family) continue;
        if (straight && opener == u'"' && c != u'"') continue;
        const bool closes = canClose(text, at);
        const bool opens = canOpen(text, at);
        if (closes) {
            lastClose = at;
            if (--depth == 0) return at;
        } else if (opens) {
            ++depth;
        }
    }
    // Unbalanced: the text runs to the last quote that can close it.
    return lastClose;
}

struct Span
{
    qsizetype start = 0; // the opening quote, or the first character of a design text
    qsizetype end = 0;   // past the closing quote, or past the text
};

// The texts of the design a person may write as they stand, which the clause separators would cut.
QStringList textsWithSeparators(const KelvasterProject& project)
{
    QStringList texts;
    const auto add = [&](const QString& text) {
        const QString trimmed = text.trimmed();
        if (trimmed.size() < 3 || !separator().match(trimmed).hasMatch()) return;
        if (!std::ranges::any_of(trimmed, isWordLetter)) return;
        if (!texts.contains(trimmed, Qt::CaseInsensitive)) texts.append(trimmed);
    };
    for (const auto& screen : project.screens) {
        add(screen->name);
        add(screen->title);
        for (const auto& object : screen->allObjects()) {
            add(object->name);
            add(AppTestRunner::visibleLabel(*object));
            if (isTextEntry(object->kind())) add(static_cast<const KTextField&>(*object).placeholder);
            if (object->kind() == ObjectKind::picker)
                for (const QString& option : static_cast<const KPicker&>(*object).options)
                    add(option);
        }
    }
    for (const auto& area : project.areas)
        add(area->name);
    for (const auto& table : project.schema.tables) {
        add(table.name);
        for (const QString& column : table.columnNames())
            add(column);
    }
    // The longest first, so that a text holding a shorter one is kept whole.
    std::ranges::stable_sort(texts, std::ranges::greater(), &QString::size);
    return texts;
}

bool overlaps(const QList<Span>& spans, qsizetype start, qsizetype end)
{
    return std::ranges::any_of(spans, [&](const Span& span) { return start < span.end && span.start < end; });
}

// The design's texts that stand in the sentence as whole words, outside the quoted spans.
QList<Span> designTextSpans(const QString& text, const QList<Span>& quoted, const KelvasterProject& project)
{
    QList<Span> found;
    for (const QString& design : textsWithSeparators(project)) {
        for (qsizetype at = text.indexOf(design, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(design, at + 1, Qt::CaseInsensitive)) {
            const qsizetype end = at + design.size();
            if ((at > 0 && isWordLetter(text.at(at - 1))) || (end < text.size() && isWordLetter(text.at(end))))
                continue;
            if (overlaps(quoted, at, end) || overlaps(found, at, end)) continue;
            found.append(Span{at, end});
        }
    }
    return found;
}

QString restored(const QString& piece, const QStringList& kept)
{
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder().globalMatch(piece); it.hasNext();) {
        const auto match = it.next();
        out += piece.mid(from, match.capturedStart() - from);
        bool ok = false;
        const qsizetype index = match.captured(1).toLongLong(&ok);
        out += ok && index >= 0 && index < kept.size() ? kept.at(index) : match.captured(0);
        from = match.capturedEnd();
    }
    return out + piece.mid(from);
}

} // namespace

QList<std::pair<qsizetype, qsizetype>> quotedSpans(const QString& text)
{
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (familyOf(text.at(at)) == Family::none || !canOpen(text, at)) continue;
        const qsizetype close = closingQuote(text, at);
        if (close <= at + 1) continue;
        spans.append({at, close + 1});
        at = close;
    }
    return spans;
}

std::optional<QString> quotedValue(const QString& clause)
{
    const auto spans = quotedSpans(clause);
    if (spans.isEmpty()) return std::nullopt;
    const auto [start, end] = spans.first();
    return clause.mid(start + 1, end - start - 2);
}

QString withoutQuoted(const QString& clause)
{
    QString rest = clause;
    const auto spans = quotedSpans(clause);
    for (auto span = spans.crbegin(); span != spans.crend(); ++span)
        rest.replace(span->first, span->second - span->first, QString(span->second - span->first, u' '));
    return rest;
}

QList<ClausePiece> clausePieces(const QString& sentence, const KelvasterProject& project)
{
    QString text = sentence;
    text.replace(triggerPrefix(), QString());
    text = text.trimmed();

    // What must not be cut stands in as numbered placeholders while the sentence is cut.
    QList<Span> spans;
    for (const auto& [start, end] : quotedSpans(text))
        spans.append(Span{start, end});
    spans.append(designTextSpans(text, spans, project));
    std::ranges::sort(spans, {}, &Span::start);
    QStringList kept;
    QString masked;
    qsizetype from = 0;
    for (const Span& span : spans) {
        masked += text.mid(from, span.start - from);
        masked += placeholderMark + QString::number(kept.size()) + placeholderMark;
        kept.append(text.mid(span.start, span.end - span.start));
        from = span.end;
    }
    masked += text.mid(from);

    QList<ClausePiece> pieces;
    QString before;
    qsizetype at = 0;
    const auto take = [&](const QString& raw, const QString& joint) {
        const QString piece = restored(raw, kept).trimmed();
        if (piece.isEmpty()) {
            before += joint;
            return;
        }
        const QStringList words = piece.toLower().split(u' ', Qt::SkipEmptyParts);
        const bool onlyParticles =
            words.size() < 3 &&
            std::ranges::all_of(words, [](const QString& word) { return particles().contains(word); });
        if (onlyParticles && !pieces.isEmpty())
            pieces.last().text += u' ' + piece;
        else
            pieces.append(ClausePiece{piece, pieces.isEmpty() ? QString() : before});
        before = joint;
    };
    for (auto it = separator().globalMatch(masked); it.hasNext();) {
        const auto match = it.next();
        take(masked.mid(at, match.capturedStart() - at), restored(match.captured(0), kept));
        at = match.capturedEnd();
    }
    take(masked.mid(at), QString());
    return pieces;
}

} // namespace kv::TestSentenceParser
