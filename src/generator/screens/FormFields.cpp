// The fields of a table that the screen making a record of it and the screen showing one both draw
// alike: one view of the table's fields, in FormFields.swift, draws them for both screens.

#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/project/KelvasterProject.h"

namespace kv::swiftgen {

namespace {

// The tables the steps of the screen's handlers save records into, each once: asked for every
// screen by its own file and by the others of its tables, so the steps are walked once a screen.
QStringList tablesMadeBy(const SwiftGenerator& analysis, const KScreen& screen)
{
    return analysis.linesOnce(u"tables made by\u001f"_qs + screen.id.toString(), [&screen] {
        QStringList tables;
        for (const auto& object : screen.allObjects())
            for (const auto& handler : object->handlers)
                for (const auto& step : flattenSteps(handler->steps))
                    if (step->verb == ActionVerb::saveRecord && step->targetTable && !tables.contains(*step->targetTable))
                        tables.append(*step->targetTable);
        return tables;
    });
}

// The screen showing a record of the table: the first whose form is filled from it.
KScreenPtr showingScreen(const SwiftGenerator& analysis, const QString& table)
{
    const auto filled = analysis.screensFilledFrom.constFind(table);
    return filled == analysis.screensFilledFrom.cend() || filled->isEmpty() ? nullptr : filled->first();
}

// The screen making a record of the table: the first but the showing one whose steps save into it.
// Every screen of the table asks, so the screens' steps are walked once a table.
KScreenPtr makingScreen(const SwiftGenerator& analysis, const QString& table, const KScreen& showing)
{
    const QStringList found = analysis.linesOnce(u"screen making records of\u001f"_qs + table, [&] {
        for (const auto& screen : analysis.project.screens)
            if (screen->id != showing.id && tablesMadeBy(analysis, *screen).contains(table))
                return QStringList{screen->id.toString()};
        return QStringList();
    });
    return found.isEmpty() ? nullptr : analysis.screen(QUuid(found.first()));
}

// The first table of the schema the screen makes records of.
std::optional<QString> madeTable(const SwiftGenerator& analysis, const KScreen& screen)
{
    const QStringList made = tablesMadeBy(analysis, screen);
    if (made.isEmpty()) return std::nullopt;
    for (const DatabaseTable& table : analysis.project.schema.tables)
        if (made.contains(table.name)) return table.name;
    return std::nullopt;
}

// The table a screen pairs by: the one it is filled from when it shows records, else the first
// table of the schema it makes records of; the pair holds when each screen pairs with the other.
struct Pair
{
    QString table;
    KScreenPtr showing;
    KScreenPtr making;
};

std::optional<Pair> pairOf(const SwiftGenerator& analysis, const KScreen& screen)
{
    const auto filled = analysis.formFillSource(screen);
    const auto table = filled ? filled : madeTable(analysis, screen);
    if (!table) return std::nullopt;
    const KScreenPtr showing = showingScreen(analysis, *table);
    if (!showing) return std::nullopt;
    const KScreenPtr making = makingScreen(analysis, *table, *showing);
    if (!making || analysis.formFillSource(*making) || madeTable(analysis, *making) != table) return std::nullopt;
    const KScreenPtr& mine = filled ? showing : making;
    if (mine->id != screen.id) return std::nullopt;
    return Pair{*table, showing, making};
}

// The controls a fields view may draw: those whose one line reads at most the control's own value.
bool shareable(const KelvasterObject& control)
{
    switch (control.kind()) {
    case ObjectKind::textField:
    case ObjectKind::datePicker:
    case ObjectKind::switchControl:
    case ObjectKind::label:
    case ObjectKind::spacer:
    case ObjectKind::divider:
        return !control.fillsHeight;
    default:
        return false;
    }
}

// The text with every whole name `from` (one no letter, digit or underscore follows) made `to`.
void replaceName(QString& text, const QString& from, const QString& to)
{
    for (qsizetype at = text.indexOf(from); at >= 0; at = text.indexOf(from, at)) {
        const qsizetype end = at + from.size();
        if (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == u'_')) {
            at = end;
            continue;
        }
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// Whether the text names `name` as a whole word.
bool namesWord(const QString& text, const QString& name)
{
    const auto part = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !part(text.at(at - 1))) && (end == text.size() || !part(text.at(end)))) return true;
    }
    return false;
}

// A control's line as the fields view writes it: its value read from the view's member `member`,
// the field being typed into from `editing` and the screen's focus through `focus`, both given by
// the screen; none when the line reads anything else of the model.
std::optional<QString> fieldLine(const SwiftGenerator& analysis, const KelvasterObject& control, const KScreen& screen,
                                 const QHash<QUuid, ColumnType>& formTypes, const QString& member)
{
    if (!shareable(control) || analysis.toggledVisible.contains(control.id) ||
        analysis.toggledEnabled.contains(control.id))
        return std::nullopt;
    const QStringList lines = controlView(analysis, control, screen, {}, formTypes);
    if (lines.size() != 1) return std::nullopt;
    const QString state = statePath(analysis, screen);
    const QString name = analysis.objectName(control);
    QString line = lines.first();
    replaceName(line, u"Bindable(model)"_qs + state.mid(5) + u'.' + name, u'$' + member);
    replaceName(line, state + u'.' + name, member);
    line.replace(SwiftGenerator::literal(name), SwiftGenerator::literal(member));
    line.replace(u"focus: $editing"_qs, u"focus: focus"_qs);
    if (line.contains(u"model"_qs)) return std::nullopt;
    return line;
}

// Where the longest run of fields alike stands on the showing and on the making screen, and how
// many fields it holds: found once for both screens.
struct Run
{
    qsizetype shown = 0;
    qsizetype made = 0;
    qsizetype count = 0;
};

Run longestRun(const SwiftGenerator& analysis, const Pair& pair, const QString& stand)
{
    const QStringList found = analysis.linesOnce(u"fields shared for\u001f"_qs + pair.table, [&] {
        const auto& shown = pair.showing->scrollForm->fields;
        const auto& made = pair.making->scrollForm->fields;
        const QHash<QUuid, ColumnType> shownTypes = formColumnTypes(analysis, *pair.showing);
        const QHash<QUuid, ColumnType> madeTypes = formColumnTypes(analysis, *pair.making);
        QList<std::optional<QString>> shownLines, madeLines;
        for (const auto& field : shown) shownLines.append(fieldLine(analysis, *field, *pair.showing, shownTypes, stand));
        for (const auto& field : made) madeLines.append(fieldLine(analysis, *field, *pair.making, madeTypes, stand));
        Run best;
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = 0; j < made.size(); ++j) {
                qsizetype n = 0;
                while (i + n < shown.size() && j + n < made.size() && shownLines.at(i + n) &&
                       madeLines.at(j + n) == shownLines.at(i + n))
                    ++n;
                if (n > best.count) best = {i, j, n};
            }
        return QStringList{QString::number(best.shown), QString::number(best.made), QString::number(best.count)};
    });
    return {found.value(0).toLongLong(), found.value(1).toLongLong(), found.value(2).toLongLong()};
}

} // namespace

std::optional<SharedFields> sharedFields(const SwiftGenerator& analysis, const KScreen& screen)
{
    const auto pair = pairOf(analysis, screen);
    if (!pair) return std::nullopt;
    // Each field read under one stand-in name on both screens, so that the lines compare as they are;
    // the longest run of fields that read alike is drawn by the view.
    const QString stand = u"kvFieldMember"_qs;
    const auto [bestShown, bestMade, best] = longestRun(analysis, *pair, stand);
    // Fewer than three fields read better in the screens themselves.
    if (best < 3) return std::nullopt;
    const auto& shown = pair->showing->scrollForm->fields;
    const auto& made = pair->making->scrollForm->fields;
    const QHash<QUuid, ColumnType> shownTypes = formColumnTypes(analysis, *pair->showing);

    SharedFields fields;
    fields.table = pair->table;
    fields.view = analysis.rowType(pair->table) + u"Fields"_qs;
    fields.showing = pair->showing->name;
    fields.making = pair->making->name;
    const bool isShowing = screen.id == pair->showing->id;
    fields.first = isShowing ? bestShown : bestMade;
    fields.count = best;
    const QString state = statePath(analysis, screen);
    const QString bindable = u"Bindable(model)"_qs + state.mid(5);
    QStringList arguments;
    bool editing = false, focus = false;
    for (qsizetype k = 0; k < best; ++k) {
        const KelvasterObject& control = *shown.at(bestShown + k);
        const QString member = analysis.objectName(control);
        const QString line =
            fieldLine(analysis, control, *pair->showing, shownTypes, stand).value_or(QString()).replace(stand, member);
        fields.lines.append(line);
        editing = editing || line.contains(u"editing: editing"_qs);
        focus = focus || line.contains(u"focus: focus"_qs);
        const QString own = analysis.objectName(*(isShowing ? shown.at(bestShown + k) : made.at(bestMade + k)));
        const QString type = control.kind() == ObjectKind::switchControl ? u"Bool"_qs : u"String"_qs;
        if (line.contains(u'$' + member)) {
            fields.members.append(u"@Binding var "_qs + member + u": "_qs + type);
            arguments.append(member + u": "_qs + bindable + u'.' + own);
        } else if (namesWord(line, member)) {
            fields.members.append(u"let "_qs + member + u": "_qs + type);
            arguments.append(member + u": "_qs + state + u'.' + own);
        }
    }
    if (editing) {
        fields.members.append(u"let editing: String?"_qs);
        arguments.append(u"editing: editing"_qs);
    }
    if (focus) {
        fields.members.append(u"let focus: FocusState<String?>.Binding"_qs);
        arguments.append(u"focus: $editing"_qs);
    }
    fields.call = fields.view + u'(' + arguments.join(u", "_qs) + u')';
    return fields;
}

QString formFieldsFile(const SwiftGenerator& analysis)
{
    Code code;
    for (const DatabaseTable& table : analysis.project.schema.tables) {
        const KScreenPtr showing = showingScreen(analysis, table.name);
        const auto fields = showing ? sharedFields(analysis, *showing) : std::nullopt;
        if (!fields || fields->table != table.name) continue;
        if (code.lines.isEmpty())
            code.addLines({u"//"_qs, u"//  FormFields.swift"_qs,
                           u"//  The fields of a table that the screen making a record and the screen"_qs,
                           u"//  showing one both draw, one view a table."_qs,
                           u"//"_qs, {}, u"import SwiftUI"_qs});
        code.line({});
        code.line(u"/// The fields of a "_qs + analysis.rowType(fields->table) + u" that "_qs + fields->making + u" and "_qs +
                  fields->showing + u" draw alike."_qs);
        code.open(u"struct "_qs + fields->view + u": View {"_qs);
        code.addLines(fields->members);
        code.line({});
        code.open(u"var body: some View {"_qs);
        code.addLines(fields->lines);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
    }
    return code.lines.isEmpty() ? QString() : code.text();
}

} // namespace kv::swiftgen
