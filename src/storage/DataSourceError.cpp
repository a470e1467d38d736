/*
 * Turns a load failure into the one sentence shown to the person, chosen by kind and filled in
 * from text or status.
 */
#include "storage/DataSourceError.h"

namespace kv {

QString DataSourceError::description() const
{
    // Without a default label, compilers can warn when a new Kind lacks its sentence.
    switch (kind) {
    case Kind::missingFile:
        return u"data/"_qs + text + u" is not in the project folder."_qs;
    case Kind::badURL:
        return text + u" is not a valid URL."_qs;
    case Kind::http:
        return u"The server answered with status "_qs + QString::number(status) + u'.';
    case Kind::unreadable:
        return u"Could not read the data: "_qs + text;
    case Kind::noSource:
        return u"This table has no source to load from."_qs;
    case Kind::emptyPayload:
        return u"The response contained no rows."_qs;
    case Kind::system:
        return text;
    }
    return text;
}

} // namespace kv
