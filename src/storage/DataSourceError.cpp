#include "storage/DataSourceError.h"

namespace kv {

QString DataSourceError::description() const
{
    switch (kind) {
    case Kind::missingFile:
        return QStringLiteral("data/") + text + QStringLiteral(" is not in the project folder.");
    case Kind::badURL:
        return text + QStringLiteral(" is not a valid URL.");
    case Kind::http:
        return QStringLiteral("The server answered with status ") + QString::number(status) + u'.';
    case Kind::unreadable:
        return QStringLiteral("Could not read the data: ") + text;
    case Kind::noSource:
        return QStringLiteral("This table has no source to load from.");
    case Kind::emptyPayload:
        return QStringLiteral("The response contained no rows.");
    case Kind::system:
        return text;
    }
    return text;
}

} // namespace kv
