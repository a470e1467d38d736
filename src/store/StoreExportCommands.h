#pragma once

// The export check and the export itself.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

#include <qcoro/qcorotask.h>

namespace kv {

struct ExportError;  // generator/export/ProjectExporter.h
struct ExportResult;

class StoreExportCommands : public StoreCommandFamily<StoreExportCommands>
{
public:
    // The export problems of the project as it is now, worked out at most once per revision, and
    // then only where the edits since the last time may have changed them.
    const QList<ExportProblem>& currentProblems();
    QCoro::Task<> exportProject();
    // Writes the Xcode project into a folder named after it inside `folder`. The export moves the
    // project on to its next build number: one change, marked. A failed export marks nothing.
    std::expected<ExportResult, ExportError> exportInto(const QString& folder);

protected:
    // Tells the kept checks what one revision changed.
    void noteForChecks(const StoreEdit& edit);

private:
    // The problems the export checks find in the project now.
    QList<ExportProblem> checkProject() const;
};

} // namespace kv
