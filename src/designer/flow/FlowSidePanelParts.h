#pragma once

// Small pieces the flow inspector and the flow sheet share: the rounded badge, the section caption,
// wrapping texts, the orange of warnings and the tint, symbol and title of a verb's group.

#include "core/models/behaviour/ActionVerbGroup.h"

#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;
class QLayout;

namespace kv {

// A symbol in white, centred on a rounded square (or a capsule) filled with a colour.
class FlowBadge final : public QWidget
{
    Q_OBJECT
public:
    FlowBadge(QSize size, double radius, double symbolSize, QWidget* parent = nullptr);
    void set(const QString& symbol, const QColor& fill);
    const QString& symbol() const { return m_symbol; }
    const QColor& fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_fill;
    double m_radius;
    double m_symbolSize;
};

// A word in white on a capsule of a colour: the "yes" and "no" of a branch.
class FlowPill final : public QWidget
{
    Q_OBJECT
public:
    FlowPill(const QString& word, const QColor& fill, QWidget* parent = nullptr);
    const QString& word() const { return m_word; }
    const QColor& fill() const { return m_fill; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_word;
    QColor m_fill;
};

namespace FlowLook {

QColor orange();
QColor groupTint(ActionVerbGroup group);
QString groupSymbol(ActionVerbGroup group);
QString groupTitle(ActionVerbGroup group);
QFont systemFont(double size, bool medium = false, bool semibold = false);
QFont monoFont(double size);
// A section caption: the words upper-cased, tracked, in faint ink.
QLabel* caption(const QString& words, QWidget* parent);
// A label that wraps to its width and keeps its full height.
QLabel* wrapping(const QString& words, const QFont& font, const QColor& colour, QWidget* parent);
// A symbol drawn as its glyph, the name kept on the label as "systemImage".
QLabel* symbol(const QString& name, double size, const QColor& colour, QWidget* parent, bool semibold = false);
// Deletes every widget and nested layout of the layout.
void clear(QLayout* layout);
// Every visible label text under the widget, in the order of the widget tree (depth first).
QStringList visibleTexts(const QWidget* root);

} // namespace FlowLook

} // namespace kv
