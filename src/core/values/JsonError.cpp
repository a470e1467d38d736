#include "core/values/JsonError.h"

namespace kv {

QString JsonError::sentence() const
{
    const QString where = path.isEmpty() ? QStringLiteral("the top level") : path;
    switch (kind) {
    case Kind::notJson:
        return QStringLiteral("The file is not readable JSON: %1.").arg(detail);
    case Kind::missingKey:
        return QStringLiteral("The value “%1” is missing.").arg(where);
    case Kind::wrongType:
        return QStringLiteral("The value “%1” should be %2.").arg(where, detail);
    case Kind::badValue:
        break;
    }
    return QStringLiteral("The value “%1” cannot be read: %2.").arg(where, detail);
}

} // namespace kv
