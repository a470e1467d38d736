/*
 * Builds the file name of a service's module and looks for that file folder by folder; the first
 * folder that holds it wins.
 */
#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kv::ProgramModule {

QString fileName(const QString& service)
{
    return u"kelvaster-"_qs + service + u".so"_qs;
}

QStringList folders()
{
    // The program's own folder, read from the system (not from the arguments).
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (programFolder.isEmpty()) return {};
    // filePath puts a relative KV_INSTALLED_MODULES under the program's folder and returns an
    // absolute one as it is.
    return {programFolder, QDir(programFolder).filePath(QStringLiteral(KV_INSTALLED_MODULES))};
}

std::expected<QString, QString> locate(const QString& service, const QStringList& searched)
{
    for (const QString& folder : searched) {
        const QFileInfo module(QDir(folder).filePath(fileName(service)));
        // canonicalFilePath resolves links, so the result names the file itself.
        if (module.isFile()) return module.canonicalFilePath();
    }
    return std::unexpected(u"The module "_qs + fileName(service) +
                           u" is not installed beside the program ("_qs + searched.join(u", "_qs) + u")."_qs);
}

} // namespace kv::ProgramModule
