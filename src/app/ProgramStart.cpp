/*
 * Passes the module folders straight on to the web module's installer.
 */
#include "app/ProgramStart.h"

#include "app/WebModule.h"

namespace kv::ProgramStart {

void beforeApplication(const QStringList& moduleFolders)
{
    WebModule::install(moduleFolders);
}

} // namespace kv::ProgramStart
