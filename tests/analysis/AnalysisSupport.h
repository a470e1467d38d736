#pragma once

#include "analysis/ExportProblem.h"
#include "core/models/project/KelvasterProject.h"
#include "support/ProjectFixtures.h"
#include "support/QStringPrinting.h"

#include <QStringList>

#include <ostream>

namespace kv::analysistest {

using test::handle;
using test::place;
using test::screen;
using test::step;
using test::table;

// The problems as the person reads them: location, ": " and reason.
QStringList texts(const QList<ExportProblem>& problems);

// The problems of the whole project, checked as an export checks it.
QStringList exportTexts(const KelvasterProject& project);

} // namespace kv::analysistest
