#pragma once

// The program's own modules (kelvaster-<service>.so): services whose Qt libraries are opened when
// the service is first used, so that neither the program nor a test loads them at its start. A
// module is looked for in the program's own folder (the build) and in the library folder of the
// installation beside it, never in the working folder or a folder named from outside.

#include <QString>
#include <QStringList>

#include <expected>

namespace kv::ProgramModule {

// The module's file name: "kelvaster-keychain.so" for "keychain".
QString fileName(const QString& service);
// The folders the program looks in, first to last.
QStringList folders();
// The path of the module in the first of the `searched` folders that holds it, or a sentence saying it is missing.
std::expected<QString, QString> locate(const QString& service, const QStringList& searched = folders());

} // namespace kv::ProgramModule
