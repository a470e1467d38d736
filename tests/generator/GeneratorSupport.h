#pragma once

#include "generator/SwiftEmitters.h"
#include "support/ProjectFixtures.h"
#include "support/QStringPrinting.h"

#include "core/models/project/KelvasterProject.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kv {
class PreviewRuntime;
}

namespace kv::generatortest {

using test::handle;
using test::place;
using test::screen;
using test::step;
using test::table;

// A project of the screens, with its start screen left as the first one.
KelvasterProjectPtr project(const QString& name, const QList<KScreenPtr>& screens);
// The app played in the preview from the screen, with the steps' own performer, defaults kept in
// memory and a clock stopped at 3 March 2025, 9:30 UTC.
std::shared_ptr<PreviewRuntime> playing(const KelvasterProjectPtr& app, const QUuid& start);

// The file's lines, without the empty piece after its final line feed.
QStringList linesOf(const QString& text);
// Whether the lines hold the run, one after the other, exactly.
bool holdsRun(const QStringList& lines, const QStringList& run);
// The paths of a file list.
QStringList pathsOf(const QList<GeneratedFile>& files);
// The contents of the file at the path, empty when there is none.
QString contentsOf(const QList<GeneratedFile>& files, const QString& path);
// The project exported into a scratch folder and checked as every export is (support/ExportCheck.h):
// each fault, named by the export, file and line; the refusal of the export itself as one. An export
// that passes has its app model run beside the preview (support/ExportedModel.h), and each
// disagreement is a fault too; a design made to hold everything at once, whose flows navigate many
// times in one run (which a phone shows only the end of), is compiled only.
enum class ModelRun { played, compiledOnly };
QStringList exportFaultsOf(KelvasterProject& project, ModelRun run = ModelRun::played);

// One row of a table of verb cases: the verb, how its step is filled in, and the lines it must write.
struct VerbCase
{
    const char* what;
    ActionVerb verb;
    std::function<void(ActionRule&)> setup;
    QStringList lines;
};

// Each case's step written by the fixture's code(verb, setup), against the case's lines.
template <class Fixture, class Cases> void expectVerbLines(const Fixture& fixture, const Cases& cases)
{
    for (const VerbCase& c : cases)
        EXPECT_EQ(fixture.code(c.verb, c.setup), c.lines) << c.what;
}

} // namespace kv::generatortest
