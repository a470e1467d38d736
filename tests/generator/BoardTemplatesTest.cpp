// The stored Swift templates as source text: nothing compiles Swift here, so these tests read it.
// Every template must be well formed as far as brackets go, open with its header, and declare
// every type, member and argument label that the generated screens and steps call in it.

#include "GeneratorSupport.h"

#include "generator/Templates.h"
#include "generator/export/ProjectExporter.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/project/AppCapability.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// The Swift text with comments and the literal parts of strings blanked to spaces (line feeds
// kept), so that brackets and names inside them do not count. Interpolations stay code.
QString codeOnly(const QString& swift)
{
    QString out = swift;
    enum class Mode { code, line, block, string, multiline };
    // Each open interpolation remembers the string it returns to and its bracket depth.
    struct Frame
    {
        Mode string;
        int depth;
    };
    QList<Frame> interpolations;
    Mode mode = Mode::code;
    int depth = 0;
    int blockDepth = 0;
    const auto blank = [&out](qsizetype i) {
        if (out[i] != u'\n') out[i] = u' ';
    };
    for (qsizetype i = 0; i < swift.size(); ++i) {
        const QChar c = swift[i];
        const QStringView rest = QStringView(swift).mid(i);
        switch (mode) {
        case Mode::code:
            if (rest.startsWith(u"//")) {
                mode = Mode::line;
                blank(i);
            } else if (rest.startsWith(u"/*")) {
                mode = Mode::block;
                blockDepth = 1;
                blank(i);
                blank(++i);
            } else if (rest.startsWith(u"\"\"\"")) {
                mode = Mode::multiline;
                i += 2;
            } else if (c == u'"') {
                mode = Mode::string;
            } else if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                if (!interpolations.isEmpty() && interpolations.last().depth == depth) {
                    mode = interpolations.takeLast().string;
                    break;
                }
                --depth;
            }
            break;
        case Mode::line:
            if (c == u'\n')
                mode = Mode::code;
            else
                blank(i);
            break;
        case Mode::block:
            if (rest.startsWith(u"*/") && --blockDepth == 0) {
                blank(i);
                blank(++i);
                mode = Mode::code;
            } else if (rest.startsWith(u"/*")) {
                ++blockDepth;
                blank(i);
                blank(++i);
            } else {
                blank(i);
            }
            break;
        case Mode::string:
        case Mode::multiline:
            if (rest.startsWith(u"\\(")) {
                interpolations.append({mode, depth});
                mode = Mode::code;
                ++i;
            } else if (c == u'\\') {
                blank(i);
                if (i + 1 < swift.size()) blank(++i);
            } else if (mode == Mode::string && c == u'"') {
                mode = Mode::code;
            } else if (mode == Mode::multiline && rest.startsWith(u"\"\"\"")) {
                mode = Mode::code;
                i += 2;
            } else {
                blank(i);
            }
            break;
        }
    }
    return out;
}

// The first bracket that does not close what is open, or is left open; empty when all balance.
QString unbalanced(const QString& swift)
{
    const QString code = codeOnly(swift);
    QList<std::pair<QChar, int>> open;
    int line = 1;
    for (const QChar c : code) {
        if (c == u'\n') ++line;
        if (c == u'(' || c == u'[' || c == u'{') open.append({c, line});
        if (c != u')' && c != u']' && c != u'}') continue;
        const QChar wanted = c == u')' ? u'(' : c == u']' ? u'[' : u'{';
        if (open.isEmpty() || open.last().first != wanted)
            return u"'"_qs + c + u"' on line "_qs + QString::number(line) + u" closes nothing open"_qs;
        open.removeLast();
    }
    if (!open.isEmpty())
        return u"'"_qs + open.last().first + u"' on line "_qs + QString::number(open.last().second) +
               u" is never closed"_qs;
    return {};
}

// The stored text of a template the way the file list writes it; a spliced template gets a
// stand-in value without brackets at each of its splice points.
QString assembled(const QString& name)
{
    static const QRegularExpression point(uR"(\{\{[A-Za-z]+\}\})"_qs);
    return Templates::text(name).replace(point, u"0"_qs);
}

// ---- Reading declarations out of a template ----

// The text from an opening bracket to its closing one, without both; the code must be codeOnly.
QString between(const QString& code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == u'(' || code[i] == u'[' || code[i] == u'{') ++depth;
        if (code[i] == u')' || code[i] == u']' || code[i] == u'}')
            if (--depth == 0) return code.mid(open + 1, i - open - 1);
    }
    return code.mid(open + 1);
}

// The text with everything inside brackets blanked, so only its own level is left.
QString topLevel(const QString& code)
{
    QString out = code;
    int depth = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c == u')' || c == u']' || c == u'}') --depth;
        if (depth > 0 && c != u'\n') out[i] = u' ';
        if (c == u'(' || c == u'[' || c == u'{') ++depth;
    }
    return out;
}

// The parts of a list at its own level, split at its commas.
QStringList splitTopLevel(const QString& list)
{
    const QString level = topLevel(list);
    QStringList parts;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= level.size(); ++i)
        if (i == level.size() || level[i] == u',') {
            const QString part = list.mid(from, i - from).trimmed();
            if (!part.isEmpty()) parts.append(part);
            from = i + 1;
        }
    return parts;
}

struct Parameter
{
    QString label; // "_" for none
    bool defaulted = false;
    bool closure = false;
    int arity = -1; // the parameters of a function type; -1 for any other type
};

// The number of parameters of a function type ("(Int, Double) -> Void" has two); -1 for others.
int functionArity(QString type)
{
    static const QRegularExpression attributes(uR"(^\s*(@\w+\s+)*)"_qs);
    type.remove(attributes);
    type = type.trimmed();
    if (!type.startsWith(u'(') || !topLevel(type).contains(u"->"_qs)) return -1;
    return int(splitTopLevel(between(type, 0)).size());
}

// The type after a declaration's colon, up to its default value.
QString typeAfterColon(const QString& text, qsizetype colon)
{
    const qsizetype equals = topLevel(text).indexOf(u'=', colon);
    return text.mid(colon + 1, equals < 0 ? -1 : equals - colon - 1);
}

QList<Parameter> parameters(const QString& list)
{
    QList<Parameter> result;
    for (const QString& part : splitTopLevel(list)) {
        const QString level = topLevel(part);
        const qsizetype colon = level.indexOf(u':');
        if (colon < 0) continue;
        const QStringList names = part.left(colon).split(u' ', Qt::SkipEmptyParts);
        Parameter parameter;
        parameter.label = names.value(0);
        parameter.defaulted = level.indexOf(u'=', colon) > 0;
        parameter.closure = part.mid(colon).contains(u"->"_qs);
        parameter.arity = functionArity(typeAfterColon(part, colon));
        result.append(parameter);
    }
    return result;
}

struct Declarations
{
    bool found = false;
    // Every initialiser's and, by name, every function's parameter lists.
    QList<QList<Parameter>> initialisers;
    QMultiHash<QString, QList<Parameter>> functions;
    QSet<QString> members; // functions, properties and cases by name
};

// What a template declares for the type: in its own body and in every extension of it. A struct
// without an initialiser of its own also gets the memberwise one of its stored properties.
Declarations declarations(const QString& swift, const QString& type)
{
    const QString code = codeOnly(swift);
    Declarations found;
    static const QRegularExpression function(uR"(\bfunc\s+(\w+)\s*(?:<[^>(]*>)?\s*\()"_qs);
    static const QRegularExpression initialiser(uR"(\binit[?!]?\s*(?:<[^>(]*>)?\s*\()"_qs);
    static const QRegularExpression property(
        uR"((?:^|\n)[ \t]*(?:@\w+(?:\([^)\n]*\))?\s+)*((?:(?:static|private|fileprivate|public|nonisolated|lazy|weak)\s+)*)(var|let)\s+(\w+)([^\n]*))"_qs);
    static const QRegularExpression enumCase(uR"(\bcase\s+([^\n]+))"_qs);
    const QRegularExpression opener(u"\\b(struct|enum|class|protocol|actor|extension)\\s+"_qs +
                                    QRegularExpression::escape(type) + u"\\b[^{\\n]*\\{"_qs);
    for (const auto& match : opener.globalMatch(code)) {
        found.found = found.found || match.captured(1) != u"extension"_qs;
        const qsizetype open = match.capturedEnd() - 1;
        const QString body = between(code, open);
        const QString level = topLevel(body);
        bool ownInitialiser = false;
        for (const auto& f : function.globalMatch(level)) {
            found.members.insert(f.captured(1));
            found.functions.insert(f.captured(1), parameters(between(body, f.capturedEnd() - 1)));
        }
        for (const auto& i : initialiser.globalMatch(level)) {
            found.initialisers.append(parameters(between(body, i.capturedEnd() - 1)));
            ownInitialiser = true;
        }
        QList<Parameter> memberwise;
        for (const auto& p : property.globalMatch(level)) {
            found.members.insert(p.captured(3));
            const QString modifiers = p.captured(1);
            const QString tail = p.captured(4);
            const qsizetype equals = tail.indexOf(u'=');
            const qsizetype brace = tail.indexOf(u'{');
            const bool computed = brace >= 0 && (equals < 0 || brace < equals);
            if (modifiers.contains(u"static"_qs) || modifiers.contains(u"lazy"_qs) || computed) continue;
            if (p.captured(2) == u"let"_qs && equals >= 0) continue;
            Parameter parameter;
            parameter.label = p.captured(3);
            parameter.defaulted = equals >= 0 || tail.section(u'=', 0, 0).trimmed().endsWith(u'?');
            parameter.closure = tail.contains(u"->"_qs);
            const QString written = body.mid(p.capturedStart(4), p.capturedLength(4));
            if (const qsizetype colon = tail.indexOf(u':'); colon >= 0)
                parameter.arity = functionArity(typeAfterColon(written, colon));
            memberwise.append(parameter);
        }
        for (const auto& c : enumCase.globalMatch(level))
            for (const QString& name : c.captured(1).split(u',')) {
                static const QRegularExpression word(uR"(^\s*(\w+))"_qs);
                if (const auto w = word.match(name); w.hasMatch()) found.members.insert(w.captured(1));
            }
        if (match.captured(1) == u"struct"_qs && !ownInitialiser) found.initialisers.append(memberwise);
    }
    return found;
}

// Whether a call with these argument labels (and maybe a trailing closure) fits the parameters.
struct Call
{
    QString type;
    QString member;        // empty for an initialiser; the member after ".shared" for a shared one
    bool isCall = false;   // parentheses or a trailing closure follow
    QStringList labels;    // "_" for an unlabelled argument
    QList<int> arities;    // per argument, the parameters a closure literal names; -1 for others
    bool trailing = false; // a trailing closure
    int trailingArity = -1;
    QString text;          // how it reads, for the failure message

    QString describe() const
    {
        return type + (member.isEmpty() ? QString() : u'.' + member) +
               (isCall ? u'(' + labels.join(u":"_qs) + (labels.isEmpty() ? u""_qs : u":"_qs) + u')'
                       : QString());
    }
};

// Whether a call's labels (and maybe a trailing closure) fit the parameters, and every closure
// literal names as many parameters as the function type it is passed for.
bool fits(const QList<Parameter>& declared, const Call& call)
{
    const auto sameArity = [](int given, int wanted) { return given < 0 || wanted < 0 || given == wanted; };
    qsizetype next = 0;
    bool closureUsed = !call.trailing;
    for (const Parameter& parameter : declared) {
        if (next < call.labels.size() && call.labels.at(next) == parameter.label) {
            if (!sameArity(call.arities.at(next), parameter.arity)) return false;
            ++next;
        } else if (next == call.labels.size() && parameter.closure && !closureUsed) {
            if (!sameArity(call.trailingArity, parameter.arity)) return false;
            closureUsed = true;
        } else if (!parameter.defaulted) {
            return false;
        }
    }
    return next == call.labels.size() && closureUsed;
}

// The parameters a closure literal names before "in" (none when it names none and uses no $0);
// -1 for a text that is no closure literal or counts its parameters by $0, $1.
int closureArity(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(u'{')) return -1;
    static const QRegularExpression head(uR"(^\{\s*\(?([\w\s,]*?)\)?\s+in\b)"_qs);
    if (const auto match = head.match(trimmed); match.hasMatch()) {
        const QString names = match.captured(1).trimmed();
        return names.isEmpty() ? 0 : int(names.split(u',').size());
    }
    const qsizetype end = trimmed.indexOf(u'}');
    return trimmed.left(end).contains(u'$') ? -1 : 0;
}

// Every use of the type in the generated code: the initialiser calls, the members it names and
// the labels they are called with.
QList<Call> usesOf(const QString& generated, const QString& type)
{
    const QString code = codeOnly(generated);
    static const QRegularExpression label(uR"(^\s*([A-Za-z_]\w*)\s*:(?!:))"_qs);
    const QRegularExpression use(u"(?<![\\w.])"_qs + QRegularExpression::escape(type) +
                                 uR"((?:\.shared)?(?:\.(\w+))?(\s*\()?)"_qs);
    QList<Call> calls;
    for (const auto& match : use.globalMatch(code)) {
        Call call;
        call.type = type;
        call.member = match.captured(1);
        qsizetype after = match.capturedEnd();
        if (!match.captured(2).isEmpty()) {
            call.isCall = true;
            const QString inside = between(code, after - 1);
            for (const QString& argument : splitTopLevel(inside)) {
                const auto labelled = label.match(argument);
                call.labels.append(labelled.hasMatch() ? labelled.captured(1) : u"_"_qs);
                call.arities.append(closureArity(labelled.hasMatch() ? argument.mid(labelled.capturedEnd()) : argument));
            }
            after += inside.size() + 1;
        }
        while (after < code.size() && code[after] == u' ') ++after;
        // After the condition of an if, a for or a while the brace opens the body; Swift reads no
        // trailing closure there, unless the call stands inside parentheses.
        static const QRegularExpression condition(uR"(^\s*(\}\s*else\s+)?(if|for|while|guard)\b)"_qs);
        const qsizetype lineStart = code.lastIndexOf(u'\n', match.capturedStart()) + 1;
        const QString before = code.mid(lineStart, match.capturedStart() - lineStart);
        const bool inCondition =
            condition.match(before).hasMatch() && before.count(u'(') <= before.count(u')');
        if (!inCondition && after < code.size() && code[after] == u'{' &&
            (call.isCall || !call.member.isEmpty())) {
            call.isCall = true;
            call.trailing = true;
            call.trailingArity = closureArity(code.mid(after, 200));
        }
        call.text = generated.mid(match.capturedStart(), 120).section(u'\n', 0, 0);
        calls.append(call);
    }
    return calls;
}

// A project that holds every board, bound to tables with their usual columns, with the steps
// that reach the boards' services.
KelvasterProjectPtr everyBoard()
{
    const auto home = screen(u"Home"_qs);
    const auto camera = place<KCamera>(home, u"Reader"_qs, u"Finds"_qs);
    camera->looksFor = {KCamera::Detector::barcodes};
    camera->modelFile = u"Parts.mlmodel"_qs;
    handle(*camera, ActionTrigger::recognized, {step(ActionVerb::setText)});
    const auto canvas = place<KCanvas>(home, u"Board"_qs, u"Shapes"_qs);
    canvas->isDrawable = true;
    const auto document = place<KDocument>(home, u"Manual"_qs, KDocument::Source::file, u"manual.pdf"_qs);
    const auto gantt = place<KGantt>(home, u"Plan"_qs, u"Tasks"_qs);
    gantt->titleColumn = u"Title"_qs;
    gantt->startColumn = u"Start"_qs;
    gantt->endColumn = u"End"_qs;
    gantt->groupColumn = u"Team"_qs;
    const auto stores = place<KMap>(home, u"Stores"_qs, u"Stores"_qs);
    const auto own = place<KMap>(home, u"Own"_qs);
    own->pins = {{u"Depot"_qs, u"North"_qs, u"48.1"_qs, u"11.5"_qs, QString(), QString()}};
    const auto machine = place<KModel>(home, u"Machine"_qs, u"Parts"_qs, u"mill.usdz"_qs);
    machine->scaleLow = u"000000"_qs;
    machine->scaleHigh = u"FFFFFF"_qs;
    machine->showsInSpaceButton = true;
    place<KModel>(home, u"Vase"_qs, std::nullopt, u"vase.stl"_qs);
    place<KCalendar>(home, u"Diary"_qs, u"Visits"_qs);
    handle(*stores, ActionTrigger::nearby, {step(ActionVerb::setText)});
    handle(*stores, ActionTrigger::locationChanged, {step(ActionVerb::setText)});

    const auto target = [](const KelvasterObjectPtr& object) {
        return [id = object->id](ActionRule& s) { s.targetObjectID = id; };
    };
    QList<ActionRulePtr> steps;
    for (const ActionVerb verb :
         {ActionVerb::takePhoto, ActionVerb::startScanning, ActionVerb::clearCaptures})
        steps.append(step(verb, target(camera)));
    for (const ActionVerb verb : {ActionVerb::printDocument, ActionVerb::showDocument, ActionVerb::goToPage,
                                  ActionVerb::findInDocument, ActionVerb::shareFile})
        steps.append(step(verb, target(document)));
    for (const auto& map : {stores, own})
        for (const ActionVerb verb : {ActionVerb::addPin, ActionVerb::removePins, ActionVerb::zoomMap,
                                      ActionVerb::searchPlaces, ActionVerb::followMe, ActionVerb::watchRadius,
                                      ActionVerb::centerMap, ActionVerb::openDirections})
            steps.append(step(verb, target(map)));
    for (const ActionVerb verb : {ActionVerb::setModelView, ActionVerb::explodeModel, ActionVerb::showOnlyPart,
                                  ActionVerb::showAllParts, ActionVerb::colorPart, ActionVerb::placeInSpace,
                                  ActionVerb::showModel})
        steps.append(step(verb, target(machine)));
    const auto here = place<KLabel>(home, u"Here"_qs, QString());
    for (const ActionVerb verb : {ActionVerb::useLocation, ActionVerb::lookUpPlace})
        steps.append(step(verb, target(here)));
    steps.append(step(ActionVerb::distanceTo, [&](ActionRule& s) {
        s.targetObjectID = here->id;
        s.sourceObjectID = stores->id;
    }));
    steps.append(step(ActionVerb::setText, target(here)));
    const auto go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    handle(*go, ActionTrigger::tapped, steps);

    const auto shop = project(u"Shop"_qs, {home});
    shop->schema.tables = {
        table(u"Finds"_qs, {u"Kind"_qs, u"Value"_qs, u"Confidence"_qs, u"X"_qs, u"Y"_qs, u"W"_qs, u"H"_qs,
                            u"Time"_qs, u"Image"_qs, u"Count"_qs}),
        table(u"Shapes"_qs, {u"Kind"_qs, u"X"_qs, u"Y"_qs, u"X2"_qs, u"Y2"_qs, u"Points"_qs, u"Stroke"_qs,
                             u"Width"_qs, u"Tag"_qs}),
        table(u"Tasks"_qs, {u"Title"_qs, u"Start"_qs, u"End"_qs, u"Team"_qs}),
        table(u"Stores"_qs, {u"Name"_qs, u"Latitude"_qs, u"Longitude"_qs, u"Address"_qs}),
        table(u"Parts"_qs, {u"Name"_qs, u"File"_qs, u"X"_qs, u"Y"_qs, u"Z"_qs}),
        table(u"Visits"_qs, {u"Title"_qs, u"Date"_qs, u"Time"_qs}),
    };
    AppCapability location;
    location.kind = AppCapability::Kind::location;
    shop->capabilities = {location};
    return shop;
}

} // namespace

// A slip in a template is found here, not by the person who opens the exported project in Xcode.
TEST(BoardTemplates, EveryStoredTemplateHasBalancedBrackets)
{
    for (const QString& name : swiftgen::templateNames()) {
        const QString text = assembled(name);
        if (text.isEmpty()) continue;
        EXPECT_EQ(unbalanced(text), QString()) << name.toStdString();
    }
}

// The templates are compiled into one app, so two of them may not both declare a type or a free
// function of the same name; private ones stay inside their file.
TEST(BoardTemplates, NoTwoTemplatesDeclareTheSameName)
{
    static const QRegularExpression declaration(
        uR"((?:^|\n)[ \t]*(?:@\w+\s+)*(?:(?:final|public)\s+)*(struct|enum|class|protocol|actor|func)\s+(\w+))"_qs);
    QHash<QString, QString> owners;
    for (const QString& name : swiftgen::templateNames()) {
        const QString level = topLevel(codeOnly(assembled(name)));
        for (const auto& match : declaration.globalMatch(level)) {
            const QString declared = match.captured(2);
            const QString owner = owners.value(declared);
            EXPECT_TRUE(owner.isEmpty() || owner == name)
                << declared.toStdString() << " is declared by " << owner.toStdString() << " and "
                << name.toStdString();
            owners.insert(declared, name);
        }
    }
    EXPECT_EQ(owners.value(u"CanvasBoard"_qs), u"CanvasBoard.swift"_qs);
    EXPECT_EQ(owners.value(u"kelvasterStorePickedPhoto"_qs), u"ListImage.swift"_qs);
    EXPECT_EQ(owners.value(u"ModelBoard"_qs), u"ModelBoard.swift"_qs);
}

TEST(BoardTemplates, TheReaderSeesBracketsOnlyInCode)
{
    const struct
    {
        const char16_t* swift;
        const char16_t* fault;
    } cases[] = {
        {u"let a = \"(\" // )\n/* { /* } */ ] */ f(a)", u""},
        {u"let b = \"\\(x.map { \"}\" })\" + g(1)", u""},
        {u"let c = \"\"\"\n  ) \\(y[0]) ]\n  \"\"\"\n", u""},
        {u"let d = \"\\\"(\"", u""},
        {u"func e() { if x { }", u"'{' on line 1 is never closed"},
        {u"let f = [1, 2)\n", u"')' on line 1 closes nothing open"},
        {u"let g = \"\\(h(\")\"))\"\n}", u"'}' on line 2 closes nothing open"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unbalanced(QString::fromUtf16(c.swift)), QString::fromUtf16(c.fault))
            << QString::fromUtf16(c.swift).toStdString();
}

TEST(BoardTemplates, BoardsBeginWithTheirHeaderAndImports)
{
    const struct
    {
        QString name;
        QStringList opening; // the first lines, exactly
        QStringList imports; // the import lines, in order
    } boards[] = {
        {u"CalendarBoard.swift"_qs,
         {u"//"_qs, u"//  CalendarBoard.swift"_qs,
          u"//  A month, a week or a day, with the entries of the chosen day below."_qs},
         {u"import SwiftUI"_qs}},
        {u"CanvasBoard.swift"_qs,
         {u"//"_qs, u"//  CanvasBoard.swift"_qs, u"//"_qs,
          u"//  A table drawn as shapes on a 1000 × 1000 board. Every row is one"_qs},
         {u"import SwiftUI"_qs}},
        {u"GanttBoard.swift"_qs,
         {u"//"_qs, u"//  GanttBoard.swift"_qs, u"//"_qs,
          u"//  A table drawn as a Gantt chart: every row with a start and an end is"_qs},
         {u"import SwiftUI"_qs, u"import UIKit"_qs}},
        {u"CameraBoard.swift"_qs,
         {u"//"_qs, u"//  CameraBoard.swift"_qs, u"//  Generated by Kelvaster Zoruri."_qs, u"//"_qs,
          u"//  A viewfinder that fills a table. Every barcode, line of text, object"_qs},
         {u"import SwiftUI"_qs, u"import AVFoundation"_qs, u"import Vision"_qs, u"import CoreML"_qs,
          u"import UIKit"_qs}},
        {u"DocumentBoard.swift"_qs,
         {u"//"_qs, u"//  DocumentBoard.swift"_qs, u"//  Generated by Kelvaster Zoruri."_qs, u"//"_qs,
          u"//  A file shown in the app: PDFKit for a PDF, WebKit for HTML (and for"_qs},
         {u"import SwiftUI"_qs, u"import PDFKit"_qs, u"import WebKit"_qs, u"import QuickLook"_qs,
          u"import UIKit"_qs}},
        {u"LocationBoard.swift"_qs,
         {u"//"_qs, u"//  LocationBoard.swift"_qs, u"//  Generated by Kelvaster Zoruri."_qs, u"//"_qs,
          u"//  The map, the pins, where the phone is, how far, and the way there."_qs},
         {u"import SwiftUI"_qs, u"import MapKit"_qs, u"import CoreLocation"_qs}},
    };
    for (const auto& board : boards) {
        const QStringList lines = linesOf(Templates::text(board.name));
        ASSERT_GT(lines.size(), board.opening.size()) << board.name.toStdString();
        EXPECT_EQ(lines.mid(0, board.opening.size()), board.opening) << board.name.toStdString();
        // The comment runs on to a closing "//", then an empty line and the imports.
        const qsizetype end = lines.indexOf(u""_qs);
        ASSERT_GT(end, board.opening.size()) << board.name.toStdString();
        EXPECT_EQ(lines.at(end - 1), u"//"_qs) << board.name.toStdString();
        for (qsizetype i = 0; i < end; ++i)
            EXPECT_TRUE(lines.at(i).startsWith(u"//"_qs)) << board.name.toStdString() << ": " << i;
        EXPECT_EQ(lines.mid(end + 1, board.imports.size()), board.imports) << board.name.toStdString();
        EXPECT_EQ(lines.value(end + 1 + board.imports.size()), QString()) << board.name.toStdString();
    }
}

TEST(BoardTemplates, TheModelBoardOpensWithItsCommentAndImports)
{
    const QStringList lines = linesOf(swiftgen::modelBoardFile());
    ASSERT_GT(lines.size(), 11);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{u"// The model board: a table drawn as parts in space."_qs, u"//"_qs}));
    for (qsizetype i = 2; i < 6; ++i) EXPECT_TRUE(lines.at(i).startsWith(u"// "_qs)) << lines.at(i).toStdString();
    EXPECT_TRUE(lines.mid(2, 4).join(u' ').contains(u"1000³"_qs));
    EXPECT_EQ(lines.mid(6, 5), (QStringList{QString(), u"import SwiftUI"_qs, u"import RealityKit"_qs,
                                            u"import QuickLook"_qs, QString()}));
    EXPECT_TRUE(lines.contains(u"    static let triangleBudget = 1500000"_qs));
    EXPECT_EQ(unbalanced(swiftgen::modelBoardFile()), QString());
}

// The generated screens and steps call the boards by type, member and argument label; each call
// must find its declaration in the template the file list writes beside them. Each template
// declares every type the generated code may use of it; the first is the board itself, which the
// fixture's screen always calls.
TEST(BoardTemplates, EveryCallOfTheGeneratedCodeIsDeclared)
{
    const struct
    {
        QString file;
        QStringList types;
    } templates[] = {
        {u"CalendarBoard.swift"_qs,
         {u"CalendarBoard"_qs, u"CalendarEntry"_qs, u"CalendarMode"_qs, u"CalendarGrid"_qs, u"CalendarMetrics"_qs}},
        {u"CanvasBoard.swift"_qs, {u"CanvasBoard"_qs, u"CanvasShape"_qs, u"CanvasMath"_qs}},
        {u"GanttBoard.swift"_qs,
         {u"GanttBoardView"_qs, u"GanttTask"_qs, u"GanttColumns"_qs, u"GanttDates"_qs, u"GanttGrid"_qs,
          u"GanttScale"_qs}},
        {u"CameraBoard.swift"_qs,
         {u"CameraBoard"_qs, u"CameraCaptures"_qs, u"CameraRecordReadable"_qs, u"CameraShutters"_qs,
          u"CameraDetection"_qs, u"CameraFind"_qs}},
        {u"DocumentBoard.swift"_qs, {u"DocumentBoard"_qs, u"DocumentFiles"_qs, u"DocumentPrinters"_qs}},
        {u"ModelBoard.swift"_qs, {u"ModelBoard"_qs, u"ModelPart"_qs, u"ModelViewRequest"_qs, u"ModelSpace"_qs}},
        {u"LocationBoard.swift"_qs,
         {u"MapBoard"_qs, u"MapPin"_qs, u"MapFocusRequest"_qs, u"MapPlace"_qs, u"MapPlaces"_qs, u"MapWatch"_qs,
          u"LocationReader"_qs, u"LocationText"_qs, u"Directions"_qs}},
    };
    const auto shop = everyBoard();
    const SwiftGenerator analysis(*shop);
    const auto files = swiftgen::files(analysis);
    QString generated;
    for (const GeneratedFile& file : files)
        if (file.path.startsWith(u"Screens/"_qs) || file.path == u"AppModel.swift"_qs)
            generated += file.contents;
    for (const auto& entry : templates) {
        const QString swift = contentsOf(files, entry.file);
        ASSERT_FALSE(swift.isEmpty()) << entry.file.toStdString() << " is not written";
        EXPECT_FALSE(usesOf(generated, entry.types.first()).isEmpty())
            << entry.types.first().toStdString() << " is not used by the fixture";
        for (const QString& type : entry.types) {
            const QList<Call> calls = usesOf(generated, type);
            const Declarations declared = declarations(swift, type);
            ASSERT_TRUE(declared.found) << entry.file.toStdString() << " declares no " << type.toStdString();
            for (const Call& call : calls) {
                const auto fitsOne = [&call](const QList<QList<Parameter>>& lists) {
                    return std::ranges::any_of(lists, [&call](const QList<Parameter>& list) {
                        return fits(list, call);
                    });
                };
                bool known = true;
                if (call.member.isEmpty())
                    known = !call.isCall || fitsOne(declared.initialisers);
                else if (call.isCall && declared.functions.contains(call.member))
                    known = fitsOne(declared.functions.values(call.member));
                else
                    known = declared.members.contains(call.member);
                EXPECT_TRUE(known) << entry.file.toStdString() << " has nothing for "
                                   << call.describe().toStdString() << " in: " << call.text.toStdString();
            }
        }
    }
}

TEST(BoardTemplates, TheCallCheckFindsAMismatch)
{
    const QString swift =
        u"struct Pin {\n    var index: Int\n    var title: String = \"\"\n    var note: String?\n"
        u"    var change: (Int, String) -> Void = { _, _ in }\n"
        u"    var id: Int { index }\n    static func make(_ text: String, at: Int, done: () -> Void) {}\n}\n"_qs;
    const Declarations pin = declarations(swift, u"Pin"_qs);
    ASSERT_TRUE(pin.found);
    ASSERT_EQ(pin.initialisers.size(), 1);
    const struct
    {
        QString call;
        bool fits;
    } cases[] = {
        {u"Pin(index: 1)"_qs, true},
        {u"Pin(index: 1, note: \"a\")"_qs, true},
        {u"Pin(title: \"a\", index: 1)"_qs, false},
        {u"Pin(index: 1, id: 2)"_qs, false},
        {u"Pin.make(\"a\", at: 1) { }"_qs, true},
        {u"Pin.make(\"a\", at: 1, done: { })"_qs, true},
        {u"Pin.make(\"a\", 1) { }"_qs, false},
        {u"if Pin.make(\"a\", at: 1) { }"_qs, false},
        {u"Pin.make(\"a\", at: 1) { x in }"_qs, false},
        {u"Pin.make(\"a\", at: 1, done: { _, _ in })"_qs, false},
        {u"Pin(index: 1, change: { _ in })"_qs, false},
        {u"Pin(index: 1, change: { a, b in })"_qs, true},
    };
    for (const auto& c : cases) {
        const QList<Call> calls = usesOf(c.call, u"Pin"_qs);
        ASSERT_EQ(calls.size(), 1) << c.call.toStdString();
        const Call& call = calls.first();
        const auto lists = call.member.isEmpty() ? pin.initialisers : pin.functions.values(call.member);
        const bool fitted = std::ranges::any_of(
            lists, [&call](const QList<Parameter>& list) { return fits(list, call); });
        EXPECT_EQ(fitted, c.fits) << c.call.toStdString();
    }
}

// The exported Gantt chart writes a month's name only where it ends before the next month's begins
// (an axis starting on the last day of a month would otherwise write two names over each other).
TEST(BoardTemplates, TheGanttChartLeavesOutAMonthLabelThatWouldMeetTheNext)
{
    const auto shop = everyBoard();
    const SwiftGenerator analysis(*shop);
    const QString swift = contentsOf(swiftgen::files(analysis), u"GanttBoard.swift"_qs);
    const qsizetype measured = swift.indexOf(u"month.measure(in:"_qs);
    ASSERT_GE(measured, 0) << "the month label is drawn without measuring it";
    const qsizetype guarded = swift.indexOf(u"<= room {"_qs, measured);
    const qsizetype drawn = swift.indexOf(u"context.draw(month"_qs);
    ASSERT_GE(guarded, 0);
    EXPECT_GT(drawn, guarded) << "the month label is drawn whether or not it fits";
    EXPECT_EQ(swift.count(u"context.draw(month"_qs), 1);
}
