/*
 * Keeps three pane sizes in memory and in the settings. The constructor fills the fields through
 * read(), which clamps; the setters all go through write(), which does not, so a size out of range
 * lasts until the next window reads it.
 */
#include "designer/kit/PaneLayout.h"

#include "core/values/RichCells.h"

#include <cmath>

namespace kv {

PaneLayout::PaneLayout(std::shared_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), m_settings(settings ? std::move(settings) : std::make_shared<QSettings>())
{
    m_navigatorWidth = read(navigatorKey, navigatorRange);
    m_sidebarWidth = read(sidebarKey, sidebarRange);
    m_bottomHeight = read(bottomKey, bottomRange);
}

double PaneLayout::read(QStringView key, Range range) const
{
    const QVariant stored = m_settings->value(key.toString());
    std::optional<double> number;
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        number = stored.toDouble();
        break;
    case QMetaType::QString:
        // A settings file keeps no types: a number comes back as its text.
        number = RichCells::readDouble(stored.toString());
        break;
    default:
        break;
    }
    // A missing, unreadable or NaN entry gives the standard size. NaN must be caught here, since
    // clamped() would return it unchanged; a stored navigator width of 900 merely becomes 420.
    if (!number || std::isnan(*number)) return range.standard;
    return range.clamped(*number);
}

void PaneLayout::write(double& field, double value, QStringView key, void (PaneLayout::*changed)())
{
    // Compared before the field is overwritten. The signal goes out last, so a slot already finds
    // the new size in the getter and in the settings.
    const bool differs = field != value;
    field = value;
    m_settings->setValue(key.toString(), value);
    m_settings->sync();
    if (differs) emit(this->*changed)();
}

void PaneLayout::setNavigatorWidth(double width)
{
    write(m_navigatorWidth, width, navigatorKey, &PaneLayout::navigatorWidthChanged);
}

void PaneLayout::setSidebarWidth(double width)
{
    write(m_sidebarWidth, width, sidebarKey, &PaneLayout::sidebarWidthChanged);
}

void PaneLayout::setBottomHeight(double height)
{
    write(m_bottomHeight, height, bottomKey, &PaneLayout::bottomHeightChanged);
}

} // namespace kv
