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
    static const bool registered = (registerTemplates(), true);
    Q_UNUSED(registered);
    QFile file(u":/templates/"_qs + fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace kv
