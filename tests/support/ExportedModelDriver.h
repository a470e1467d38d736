#pragma once

// The driver of the exported app model (support/ExportedModel.h): a Swift file of the harness's own,
// written for one project from the generator's name table, that reads one step a line on its standard
// input, does to the app model what the views do when a person takes that step, and answers each line
// with one line of JSON holding what the app then holds.

#include <QDateTime>
#include <QString>

namespace kv {
class SwiftGenerator;
}

namespace kv::test {

// The module the app model is compiled as; the driver imports it for testing.
inline constexpr QStringView exportedModelModule = u"KvExportedModel";

// The driver's text. The model runs with its wall clock stopped at `now`, as the preview's clock is.
QString exportedModelDriver(const SwiftGenerator& analysis, const QDateTime& now);

} // namespace kv::test
