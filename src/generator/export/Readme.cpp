// The README an exported folder carries: what the folder is, the decisions behind the generated
// code, and the app's flows and tests in plain words.

#include "generator/SwiftEmitters.h"
#include "generator/export/ProjectExporter.h"

#include "core/authoring/Narration.h"

#include <QLocale>
#include <QTimeZone>

namespace kv {

namespace {

// Assembles the Markdown text of the README and returns it. The readme method writes a title and a
// guide to the source files, adds the fixed explanation, then the narration of the app's flows as
// a code block, and ends with the section from testNotes. The fixed explanation ends by opening
// that code block and readme closes it with this fence, so the narration must stay between the
// two. testNotes counts the verdicts while it writes the entries, and only then composes the tally
// that stands above them.
const QString fence = u"```"_qs;

// What a developer should know before the first build, and why the code looks as it does.
const QString explained = uR"(
## Before you build

Pick your team under Signing & Capabilities. The export leaves the development
team empty on purpose, so that nobody else's team travels with the project.

## How it is put together

**State lives on `AppModel`, one struct per screen.** A step on one screen
routinely writes to a control on another; state kept in each view would make
that awkward.

**Everything a table holds is a `String`.** That is what the project file
holds. Dates are ISO texts, which sort correctly. Changing a field's type
breaks sorting and filtering, which work on the stored text.

**Lists show a whole number of rows and stop scrolling when everything
fits.** A row cut off by the bottom edge looks broken, and an inner list that
still scrolls swallows the page's drag.

**Grouping is display only.** Rows stay one flat array and keep their index,
because the selection is an index into it.

**A refused save returns.** What follows must not run, or the typed values are
cleared and the sheet closes as though it had worked.

**Nothing draws a back button.** iOS puts one on any pushed screen; drawing
another gives two.

## What is not here

No networking layer beyond the table loaders, no dependency injection,
and no XCTest target. The app's tests are sentences, listed at the end of this
file, each with what its last run in the designer's preview showed.
Take this as a starting point that runs, not as a finished architecture.

## One way only

Changes made here do not go back to the Kelvaster project. Export again
and this folder is written afresh.

---

# What this app does

Every flow in the app, in the order the screens draw their controls. The text
is generated from the same steps the code was generated from, so it cannot
describe something the app does not do.

```
)"_qs;

} // namespace

// The title shows the project's name as the person typed it, while the paths use name, the form
// the exported files carry. The two can differ.
QString ProjectExporter::readme(const KelvasterProject& project, const QString& name, const ExportedVerdicts& verdicts)
{
    QString text = u"# "_qs + project.name;
    text += u"\n\nA SwiftUI app, generated from a Kelvaster project. There is no Kelvaster\ncode in here — open `"_qs +
            name + u".xcodeproj` and carry on as if you had\nwritten it.\n\n## Where things are\n\n- `Sources/"_qs +
            name + u"App.swift` — the entry point, the routes, the root view\n"_qs;
    text += u"- `Sources/AppModel.swift` — every screen's state, and where the user is\n"_qs;
    text += u"- `Sources/Database.swift` — the tables, as real types\n"_qs;
    // Listed only when some table has starting rows, as the modules line below depends on there
    // being modules, so the guide names no file the app has no use for.
    if (std::ranges::any_of(project.schema.tables, swiftgen::hasStartingRows))
        text += u"- `Sources/"_qs + swiftgen::startingRowsPath() +
                u"` — the rows the tables start with, read when the app starts\n"_qs;
    text += u"- `Sources/Screens/` — one file per screen: its state, its view, what it does\n"_qs;
    if (!project.modules.isEmpty()) text += u"- `Sources/Modules.swift` — the reusable flows\n"_qs;
    text += explained;
    // Trimmed so that the code block neither starts nor ends with blank lines; the line break the
    // closing fence needs is put back next.
    text += Narration::projectText(project.screens, project).trimmed();
    text += u'\n' + fence + u'\n';
    text += testNotes(project, verdicts);
    return text;
}

// Without tests the result is empty and the README ends at the flows. Otherwise it starts with an
// empty line, which sets the heading apart from the closing fence.
QString ProjectExporter::testNotes(const KelvasterProject& project, const ExportedVerdicts& verdicts)
{
    if (project.tests.isEmpty()) return {};
    // Each test says what was true of it: its last verdict in the preview, or that it did not run.
    // A verdict from before the app last changed says so, since it need not hold for this export.
    qsizetype green = 0, red = 0, nothing = 0, notRun = 0, before = 0;
    // Counts as well as words the verdict, so it must run exactly once for each test, and before
    // the tally is composed.
    const auto verdictOf = [&](const AppTest& test) -> QString {
        // A lookup with a default value would turn a missing entry into unproven, the default
        // verdict, and so report a test that never ran as proving nothing.
        const auto found = verdicts.constFind(test.id);
        if (found == verdicts.constEnd()) {
            ++notRun;
            return u"not run in the designer"_qs;
        }
        QString said;
        switch (found->verdict) {
        case TestResult::Verdict::passed:
            ++green;
            said = u"green"_qs;
            break;
        case TestResult::Verdict::failed:
            ++red;
            said = u"red"_qs;
            break;
        case TestResult::Verdict::unproven:
            ++nothing;
            said = u"proving nothing"_qs;
            break;
        }
        // Counted on top of the verdict, so a stale green adds to both green and before.
        if (found->beforeLastChange) {
            ++before;
            said += u" before the app last changed"_qs;
        } else {
            said += u" in the preview"_qs;
        }
        // A reason is given only where the test did not pass. A stale failure reads: red before
        // the app last changed, then a colon and the reason.
        if (found->verdict != TestResult::Verdict::passed && !found->reason.isEmpty()) said += u": "_qs + found->reason;
        return said;
    };
    QStringList entries;
    // A fixed locale keeps the month names English whatever the computer's language; the time
    // itself is shown in the computer's own time zone.
    const QLocale british(u"en_GB"_qs);
    for (const auto& test : project.tests) {
        const QString when = british.toString(test.date.toLocalTime(), u"d MMM yyyy, HH:mm"_qs);
        entries.append(u"- **"_qs + test.sentence + u"** ("_qs + (test.spoken ? u"spoken"_qs : u"typed"_qs) +
                       u" on "_qs + when + u") \u2014 "_qs + verdictOf(test));
        // Four blanks nest the step under its test's bullet in Markdown.
        for (const auto& step : test.steps) entries.append(u"    - "_qs + step.sentence());
    }
    // Green and red are told even at zero, the other two only when they occur. Three passed, one
    // failed and two not run, with one stale verdict among them, give: 3 green, 1 red, 2 not run
    // (1 of these verdicts from before the app last changed).
    QStringList counts{QString::number(green) + u" green"_qs, QString::number(red) + u" red"_qs};
    if (nothing > 0) counts.append(QString::number(nothing) + u" proving nothing"_qs);
    if (notRun > 0) counts.append(QString::number(notRun) + u" not run"_qs);
    QString tally = u"At this export: "_qs + counts.join(u", "_qs);
    if (before > 0) tally += u" ("_qs + QString::number(before) + u" of these verdicts from before the app last changed)"_qs;
    // The empty text at the end leaves a blank line between the tally and the first bullet, so the
    // list stands apart from the paragraph.
    QStringList lines{QString(),
                      u"# How it was tested"_qs,
                      QString(),
                      u"Each test is a sentence somebody said about the app, and the steps it"_qs,
                      u"became, with what its last run in the designer's preview showed."_qs,
                      tally + u'.',
                      QString()};
    lines.append(entries);
    return lines.join(u'\n');
}

} // namespace kv
