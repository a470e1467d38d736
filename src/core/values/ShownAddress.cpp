#include "core/values/ShownAddress.h"

#include <QStringList>

namespace kv {

namespace {

const QString kMask = u"•••"_qs;

// "a=1&b&c=" becomes "a=•••&•••&c=": names stay, values go.
QString maskedPairs(QStringView pairs)
{
    QStringList parts;
    for (QStringView part : pairs.split(u'&')) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals >= 0)
            parts.append(part.left(equals + 1).toString() + (equals + 1 < part.size() ? kMask : QString()));
        else
            parts.append(part.isEmpty() ? QString() : kMask);
    }
    return parts.join(u'&');
}

} // namespace

QString shownAddress(const QString& address)
{
    QString shown = address;
    const qsizetype schemeEnd = shown.indexOf(u"://");
    const qsizetype authority = schemeEnd >= 0 ? schemeEnd + 3 : (shown.startsWith(u"//") ? 2 : -1);
    if (authority >= 0) {
        qsizetype end = authority;
        while (end < shown.size() && shown[end] != u'/' && shown[end] != u'?' && shown[end] != u'#')
            ++end;
        const qsizetype at = shown.lastIndexOf(u'@', end - 1);
        if (at >= authority) shown.replace(authority, at - authority, kMask);
    }
    const qsizetype fragment = shown.indexOf(u'#');
    const qsizetype query = shown.indexOf(u'?');
    QString tail;
    if (fragment >= 0) {
        tail = u'#' + maskedPairs(QStringView(shown).mid(fragment + 1));
        shown.truncate(fragment);
    }
    if (query >= 0 && (fragment < 0 || query < fragment)) {
        const QString pairs = maskedPairs(QStringView(shown).mid(query + 1));
        shown.truncate(query + 1);
        shown += pairs;
    }
    return shown + tail;
}

} // namespace kv
