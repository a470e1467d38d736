#pragma once

// The about box: the program's icon in a slowly circling emblem, its name, what it is for, its
// version and what it is built with. It has no actions of its own.

#include "platform/Clock.h"

#include <QIcon>
#include <QWidget>

#include <memory>

class QScrollArea;
class QVariantAnimation;

namespace kv {

class AboutWindow final : public QWidget
{
    Q_OBJECT
public:
    struct Credit
    {
        QString title;
        QString detail;
    };

    explicit AboutWindow(std::shared_ptr<Clock> clock = Clock::system(), QWidget* parent = nullptr);

    // "Version 1.0 (1)"; a part that is missing or empty takes its default.
    static QString versionText(const QString& shortVersion, const QString& build);
    // "© 2026 " followed by the holder's name; the year in plain digits.
    static QString copyrightLine(const QDate& today, const QString& holder);
    static QList<Credit> credits();
    // The program's own icon (the one the desktop shows in its menu).
    static QIcon programIcon();

    // The angle of the dot on the outer ring, in degrees clockwise from the top.
    double dotAngle() const { return m_angle; }
    bool isSpinning() const;
    // Makes the box no taller than the room: the emblem gives way, down to a least height, and
    // below that the texts scroll above the close button. It is fitted to its screen whenever it
    // is shown.
    void fitHeight(int room);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    class Emblem;
    Emblem* m_emblem = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_footer = nullptr;
    QVariantAnimation* m_spin = nullptr;
    double m_angle = 0;
};

} // namespace kv
