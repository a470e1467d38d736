#include "core/models/records/Record.h"

namespace kv {

namespace {

QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

} // namespace

bool equalIgnoringCase(const QString& a, const QString& b)
{
    // Plain ASCII texts are already in their composed form, which spares the normalisation for
    // the common case.
    if (isAscii(a) && isAscii(b)) return a.compare(b, Qt::CaseInsensitive) == 0;
    return composed(a).compare(composed(b), Qt::CaseInsensitive) == 0;
}

bool containsIgnoringCase(const QString& cell, const QString& text)
{
    if (text.isEmpty()) return false;
    if (isAscii(cell) && isAscii(text)) return cell.contains(text, Qt::CaseInsensitive);
    return composed(cell).contains(composed(text), Qt::CaseInsensitive);
}

} // namespace kv
