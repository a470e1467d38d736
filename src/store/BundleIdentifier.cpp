#include "store/BundleIdentifier.h"

namespace kv {

QString bundleIdentifierFor(const QString& name)
{
    QString spelled;
    for (const QChar c : name.toLower()) {
        switch (c.unicode()) {
        case u'ä':
            spelled += u"ae";
            break;
        case u'ö':
            spelled += u"oe";
            break;
        case u'ü':
            spelled += u"ue";
            break;
        case u'ß':
            spelled += u"ss";
            break;
        default:
            spelled += c;
        }
    }
    QString kept;
    // Decomposed, an accented letter is its base letter followed by marks, which are dropped.
    for (const QChar c : spelled.normalized(QString::NormalizationForm_KD))
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) kept += c;
    return u"com.example."_qs + (kept.isEmpty() ? u"app"_qs : kept);
}

} // namespace kv
