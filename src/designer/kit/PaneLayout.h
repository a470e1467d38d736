#pragma once

// The three sizes of one designer window a person can drag: the navigator's and the sidebar's
// widths and the bottom panel's height. Each is read once, clamped, from the designer's settings
// and written back on every change, so windows opened later start from it.

#include <QObject>
#include <QSettings>

#include <memory>

namespace kv {

class PaneLayout final : public QObject
{
    Q_OBJECT
public:
    struct Range
    {
        double lower;
        double upper;
        double standard; // the size a new window starts at and a reset returns to
        double clamped(double value) const { return std::min(std::max(value, lower), upper); }
    };
    static constexpr Range navigatorRange{224, 420, 224};
    static constexpr Range sidebarRange{304, 520, 304};
    // The console gives way down to its title and question box, so that a small or magnified
    // screen can give the canvas the room.
    static constexpr Range bottomRange{120, 700, 220};
    static constexpr QStringView navigatorKey = u"PaneLayout.navigator";
    static constexpr QStringView sidebarKey = u"PaneLayout.sidebar";
    static constexpr QStringView bottomKey = u"PaneLayout.bottom";

    // Reads the sizes (writing nothing); none: the designer's own settings.
    explicit PaneLayout(std::shared_ptr<QSettings> settings = nullptr, QObject* parent = nullptr);

    double navigatorWidth() const { return m_navigatorWidth; }
    double sidebarWidth() const { return m_sidebarWidth; }
    double bottomHeight() const { return m_bottomHeight; }

    // Each stores the size as given (callers clamp) and writes it, also when it did not change.
    void setNavigatorWidth(double width);
    void setSidebarWidth(double width);
    void setBottomHeight(double height);

signals:
    void navigatorWidthChanged();
    void sidebarWidthChanged();
    void bottomHeightChanged();

private:
    double read(QStringView key, Range range) const;
    void write(double& field, double value, QStringView key, void (PaneLayout::*changed)());

    std::shared_ptr<QSettings> m_settings;
    double m_navigatorWidth = navigatorRange.standard;
    double m_sidebarWidth = sidebarRange.standard;
    double m_bottomHeight = bottomRange.standard;
};

} // namespace kv
