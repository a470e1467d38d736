/*
 * Supplies the wording and symbol names of a design window: starter suggestions, titles for
 * rounds, shortened asks and summaries, counts, and lines on export readiness. Each function works
 * from its arguments alone and touches no window, so the calls need no order. The list of
 * suggestions is the one thing built at run time and then kept. Enum values and words without an
 * entry fall back to an empty string or a general symbol and raise no error.
 */
#include "ai/DesignWindowTexts.h"

#include "core/values/TextRules.h"

#include <array>
#include <utility>

namespace kv::DesignWindowTexts {

namespace {

// Blanks only: line breaks stay where a sentence or an ask is trimmed.
QString trimmedOfBlanks(const QString& text)
{
    // The two ends move towards each other and stop when they meet, so a text of nothing but
    // blanks gives an empty string. Blanks between words are kept.
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}


QString suggestionPrompt(std::initializer_list<const char16_t*> paragraphs)
{
    // Each element of the list becomes one paragraph. In the calls below, neighbouring literals
    // without a comma between them are a single element, so a comma added or lost there moves a
    // paragraph break.
    QStringList parts;
    for (const char16_t* paragraph : paragraphs) parts << QString::fromUtf16(paragraph);
    return parts.join(u"\n\n"_qs);
}

} // namespace

const QList<Suggestion>& suggestions()
{
    // The ids are made on the first call and stay the same for as long as the program runs, so a
    // suggestion can be recognised by its id. The next run makes new ones, so they must not be
    // stored.
    static const QList<Suggestion> list = {
        {QUuid::createUuid(), u"Field Service Job Book"_qs,
         u"Customers, jobs, appointments in a calendar, photos of the damage, revenue as a chart"_qs,
         u"wrench.and.screwdriver"_qs,
         suggestionPrompt(
             {u"A job book for a trades business working on site in Germany. The engineer holds this standing at "
              u"the customer's door, often one-handed and sometimes with no signal.",
              u"Customers with an address and a contact, jobs with a status and an agreed price, appointments "
              u"with a date and a time in a calendar, and the work and materials recorded against each job. A "
              u"photo of the damage belongs on the job. An overview shows revenue per month as a chart. From a "
              u"job you should be able to call the customer.",
              u"Think about what a business like this actually needs: jobs in progress against finished ones, "
              u"which invoice is still unpaid, and how long invoices and proof of work have to be kept."})},
        {QUuid::createUuid(), u"Care Service Records"_qs,
         u"Clients, visits, services given, consent, the day's round, hours per week"_qs, u"cross.case"_qs,
         suggestionPrompt(
             {u"Records for a home care service in Germany. Carers fill this in on the move, between two visits.",
              u"Clients with their care level and a next of kin, visits with a date, a time, a duration and what "
              u"was done, the services given from a fixed list, and the consents on file. The day's round as a "
              u"calendar. A summary of hours worked per week.",
              u"This is health data: take data minimisation, consent and real deletability seriously, and think "
              u"about the documentation and retention duties a German care service works under. Say in the "
              u"summary what you assumed."})},
        {QUuid::createUuid(), u"Membership Club"_qs,
         u"Members, dues, events, attendance, a photo gallery, importing from the address book"_qs,
         u"person.3"_qs,
         suggestionPrompt(
             {u"Administration for a registered members' club in Germany, run by volunteers on the committee who "
              u"are not IT people.",
              u"Members with a joining date, a subscription rate and a status, dues with a date owed and a date "
              u"paid, events in a calendar, attendance per event, and a gallery of pictures from the club's "
              u"activities. A new member should be able to come straight from the phone's address book. An "
              u"overview shows unpaid dues and how the membership has grown.",
              u"Think about what really occupies a club: who has not paid, who has left, and what the law expects "
              u"of member data and of photographs."})},
    };
    return list;
}

QString modelName(DesignerSettings::Model model)
{
    // There is no default case, so a compiler that checks switches over enums can point out a
    // model added later. The empty string after the switch covers a value outside the enum.
    switch (model) {
    case DesignerSettings::Model::opus: return u"Opus 5"_qs;
    case DesignerSettings::Model::sonnet: return u"Sonnet 5"_qs;
    case DesignerSettings::Model::haiku: return u"Haiku 4.5"_qs;
    }
    return {};
}

QString roundSymbol(AIDesignSession::Round::Kind kind)
{
    // Has the same cases as roundTitle(); a new kind of round needs an entry in both.
    switch (kind) {
    case AIDesignSession::Round::Kind::describe: return u"text.alignleft"_qs;
    case AIDesignSession::Round::Kind::change: return u"arrow.triangle.2.circlepath"_qs;
    case AIDesignSession::Round::Kind::answers: return u"checkmark.circle"_qs;
    }
    return {};
}

QString roundTitle(AIDesignSession::Round::Kind kind)
{
    switch (kind) {
    case AIDesignSession::Round::Kind::describe: return u"You described"_qs;
    case AIDesignSession::Round::Kind::change: return u"You asked for a change"_qs;
    case AIDesignSession::Round::Kind::answers: return u"You answered"_qs;
    }
    return {};
}

QString shortAsk(const QString& ask)
{
    // The limit applies to the ask without the mark: 320 characters pass whole, while 321 become
    // the first 320 and an ellipsis. The size counts UTF-16 units.
    return ask.size() > 320 ? ask.left(320) + u"\u2026"_qs : ask;
}

QString shortSummary(const QString& summary)
{
    QStringList sentences;
    QString current;
    for (const QChar c : summary) {
        current += c;
        // The mark stays with its sentence, and the trim takes off the blank left over from the
        // gap before it. Two sentences are enough, so the rest is not read: "Done. Two tables!
        // More?" keeps "Done." and "Two tables!".
        if (c == u'.' || c == u'!' || c == u'?') {
            sentences << trimmedOfBlanks(current);
            current.clear();
            if (sentences.size() == 2) break;
        }
    }
    // A summary without a closing mark has produced no sentence, so it is used whole. After at
    // least one sentence, an unfinished tail is left out instead: "Ready. and more" becomes
    // "Ready." followed by the ellipsis.
    if (sentences.isEmpty()) sentences << summary;
    const QString joined = sentences.join(u' ');
    // Up to 220 characters fit. Comparing with the full summary tells whether something was left
    // out, and only then is the ellipsis added, after a blank because a sentence has ended.
    if (joined.size() < 221) return joined == summary ? joined : joined + u" \u2026"_qs;
    // This cut can fall inside a sentence, so the ellipsis follows directly; trimming first keeps
    // a blank from standing before it.
    return trimmedOfBlanks(joined.left(220)) + u"\u2026"_qs;
}

QString applyTitle(qsizetype answers)
{
    return u"Apply "_qs + countedNoun(answers, u"answer", u"answers");
}

QString wondersLabel(qsizetype questions)
{
    return u"It still wonders about "_qs + countedNoun(questions, u"thing", u"things") + u" \u2014 optional"_qs;
}

QString readinessText(bool hasProblems)
{
    return hasProblems ? u"Not ready yet \u2014 the export would refuse it. See the board."_qs
                       : u"Ready. Take it now, or change something first."_qs;
}

QString readinessSymbol(bool hasProblems)
{
    return hasProblems ? u"exclamationmark.triangle.fill"_qs : u"checkmark.seal.fill"_qs;
}

QString usageLine(const AIDesigner::Usage& usage)
{
    // The first figure includes what came from the cache. With 200 input, 1000 cached and 50
    // output the line reads "1200 in · 50 out · 1000 cached"; the last part is left off when
    // nothing was cached.
    QString line = QString::number(usage.input + usage.cacheRead) + u" in \u00b7 "_qs + QString::number(usage.output) +
                   u" out"_qs;
    if (usage.cacheRead >= 1) line += u" \u00b7 "_qs + QString::number(usage.cacheRead) + u" cached"_qs;
    return line;
}

QString bannerDetail(const QStringList& counts, qint64 elapsed)
{
    const QString seconds = QString::number(elapsed) + u" s"_qs;
    // Without counts the seconds stand alone, with no separator in front: "12 s". With counts, a
    // wider gap sets the time apart from them.
    if (counts.isEmpty()) return seconds;
    return counts.join(u" \u00b7 "_qs) + u"  \u00b7  "_qs + seconds;
}

QString exportCheckText(qsizetype problems)
{
    // Zero has a sentence of its own, since nothing is listed below for "see below" to point at.
    if (problems == 0) return u"Nothing the export would refuse"_qs;
    return countedNoun(problems, u"thing", u"things") + u" the export would refuse \u2014 see below"_qs;
}

QString exportCheckSymbol(qsizetype problems)
{
    return problems == 0 ? u"checkmark.seal.fill"_qs : u"exclamationmark.triangle.fill"_qs;
}

QString exportCheckHelp()
{
    return u"Checked against the export's rules, not by building. The remote's export with \"build\": true runs "
           u"xcodebuild."_qs;
}

QString tableDetail(qsizetype columns, qsizetype rows)
{
    return countedNoun(columns, u"column", u"columns") + u" \u00b7 "_qs + countedNoun(rows, u"row", u"rows");
}

QString areaDetail(qsizetype tabs)
{
    return countedNoun(tabs, u"tab", u"tabs");
}

QString capabilitySymbol(const QString& capability)
{
    // Letter case is ignored, so "Photos" and "photos" share a symbol. A capability without an
    // entry gets the phone.
    const QString lower = capability.toLower();
    if (lower == u"photos"_qs) return u"photo.on.rectangle"_qs;
    if (lower == u"contacts"_qs) return u"person.crop.circle"_qs;
    if (lower == u"calendar"_qs) return u"calendar"_qs;
    return u"iphone"_qs;
}

QString kindSymbol(const QString& kind)
{
    // The size has to match the number of entries. More entries than the size do not compile; a
    // size that is too large leaves empty pairs at the end, and an empty kind would match one of
    // them.
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 15> kindSymbols{{
        {u"Label", u"textformat"},
        {u"TextField", u"character.cursor.ibeam"},
        {u"Button", u"hand.tap"},
        {u"ListBox", u"list.bullet"},
        {u"Picker", u"chevron.up.chevron.down"},
        {u"Switch", u"switch.2"},
        {u"DatePicker", u"calendar"},
        {u"Calendar", u"calendar.badge.clock"},
        {u"Chart", u"chart.bar"},
        {u"PhotoGrid", u"photo.on.rectangle"},
        {u"ImageView", u"photo"},
        {u"Image", u"photo"},
        {u"Slider", u"slider.horizontal.3"},
        {u"AreaGrid", u"square.grid.2x2"},
        {u"SettingsList", u"gearshape"},
    }};
    // Compared with letter case, unlike the capabilities: "ListBox" finds its symbol, while
    // "listbox" gets the plain square.
    for (const auto& [name, symbol] : kindSymbols)
        if (QStringView(name) == kind) return QString::fromUtf16(symbol.data(), qsizetype(symbol.size()));
    return u"square"_qs;
}

QString moreFieldsLine(qsizetype fields)
{
    // Meant for more than six fields: 9 gives "+ 3 more", while 6 would give "+ 0 more" and fewer
    // a negative number. The caller has to check the count first.
    return u"+ "_qs + QString::number(fields - 6) + u" more"_qs;
}

QString keysPage()
{
    return u"https://console.anthropic.com/settings/keys"_qs;
}

QString workspacesPage()
{
    return u"https://console.anthropic.com/settings/workspaces"_qs;
}

} // namespace kv::DesignWindowTexts
