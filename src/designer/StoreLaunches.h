#pragma once

// The ways a project window's store takes a whole new project in: a starter, a finished design,
// or one of the built-in examples. Each asks about unsaved changes first and then adopts the
// project the same way: the history starts afresh, the start screen is current and selected, and
// the log says what happened.

#include "designer/ProjectStarter.h"
#include "store/ProjectStore.h"

namespace kv::StoreLaunches {

// "com.example." and the name lower-cased with everything but letters and digits removed.
QString bundleIdentifier(const QString& name);

// Takes a project in; `folder` none for a project that is not on disk yet.
void adopt(ProjectStore& store, KelvasterProjectPtr project, const std::optional<QString>& folder,
           const QString& entry);

// A new project from a starter. The Empty starter is built here; the other starters' skeletons
// come with the store's own starters, and until then start from Empty with a note in the log.
void newProject(ProjectStore& store, ProjectStarter starter, const QString& name, bool asks = true);
// A project designed elsewhere (with AI, or from a photographed form).
void useDesign(ProjectStore& store, KelvasterProjectPtr project);
// The built-in contacts example from the samples folder, built there when missing.
void openExample(ProjectStore& store);
// The address-book example from the samples folder, built there when missing.
void openAddressBook(ProjectStore& store, bool asks = true);
// The trading-business example at full scale, opened from the samples folder or built there in
// the background.
void openVidozo(ProjectStore& store, bool asks = true);

} // namespace kv::StoreLaunches
