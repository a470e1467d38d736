#pragma once

// What the designer program sets up before its application object is made. The program's entry calls
// it, and the tests of the application's windows run under it too, so that the web engine and the
// windows are tried as the program starts them.

#include <QStringList>

namespace kv::ProgramStart {

// Installs the document board's web page maker (the web module is opened with the first page, from
// the first of `moduleFolders` that holds it; none: from the program's own).
void beforeApplication(const QStringList& moduleFolders = {});

} // namespace kv::ProgramStart
