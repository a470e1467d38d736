#pragma once

// The small tile for one screen of a plan: a header band with its title (a star on the start
// screen, a mark when it has bar buttons), up to six field rows with their kinds' symbols, and the
// tab it sits in. A screen still being written shows three grey bars instead of its fields.

#include "ai/AIPlan.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace kv {

struct ScreenCardValue
{
    QString title;
    bool isStart = false;
    std::optional<QString> tab;
    QStringList fields;
    qsizetype buttons = 0;
    bool isForming = false;

    static ScreenCardValue fromPlanScreen(const AIDesigner::Plan::Screen& screen);
    bool operator==(const ScreenCardValue&) const = default;
};

class ScreenCard final : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenCard(ScreenCardValue value, QWidget* parent = nullptr);

    const ScreenCardValue& value() const { return m_value; }
    // Another screen at the same place: the card stays, only what it shows changes.
    void setValue(ScreenCardValue value);

    // Arrives: fades in while growing from nine tenths of its size about its centre into its place.
    void enter();
    // How far it has arrived, from 0 to 1; 1 for a card that never entered.
    double arrival() const { return m_arrival; }
    // The arrival under way or last made; none for a card that never entered.
    QVariantAnimation* arrivalMotion() const { return m_arrivalMotion; }

    // What the card writes, line by line: the title, each field row as "symbol kind", the more or
    // empty line and the tab strip's "square.grid.2x2 name". The header's marks come first.
    QStringList lines() const;
    // The field list's height, padding included, and the widths of the forming bars.
    int fieldListHeight() const;
    static QList<int> formingBarWidths() { return {90, 60, 90}; }
    // How opaque and how large it is drawn now.
    double opacity() const { return (m_value.isForming ? 0.75 : 1.0) * m_arrival; }
    double scale() const { return 0.9 + 0.1 * m_arrival; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {150, sizeHint().height()}; }
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int headerHeight() const;
    int tabHeight() const;
    qsizetype shownRows() const;
    bool hasNoteLine() const;

    ScreenCardValue m_value;
    double m_arrival = 1;
    QVariantAnimation* m_arrivalMotion = nullptr;
};

} // namespace kv
