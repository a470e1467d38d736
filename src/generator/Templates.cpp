#include "generator/Templates.h"

#include <QFile>

// The resources of a static library are registered only when something refers to them.
static void registerTemplates()
{
    Q_INIT_RESOURCE(templates);
}

namespace kv {

QString Templates::text(const QString& fileName)
{
    return QString::fromUtf8(bytes(fileName).value_or(QByteArray()));
}

std::optional<QByteArray> Templates::bytes(const QString& fileName)
{
    static const bool registered = (registerTemplates(), true);
    Q_UNUSED(registered);
    QFile file(u":/templates/"_qs + fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

} // namespace kv
