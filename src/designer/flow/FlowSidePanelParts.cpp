/*
 * Paints two small fixed-size widgets, a symbol on a rounded fill and a word on a capsule, and
 * supplies the fonts, colours and labels that go with them. The label builders and the text
 * collector share a convention: a label carrying the "systemImage" property is a picture, and the
 * collector leaves it out. Wrapped texts use their own label class, which works out its height
 * from the width the surrounding widgets really allow. Collecting texts walks layouts and widgets
 * in turn, starting from a root widget, and changes nothing on the way.
 */
#include "designer/flow/FlowSidePanelParts.h"

#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace kv {

FlowBadge::FlowBadge(QSize size, double radius, double symbolSize, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_symbolSize(symbolSize)
{
    setFixedSize(size);
}

// Returns early when nothing changed, so refreshing with the same values costs no repaint. The
// symbol name is also kept as the "systemImage" property, as the symbol labels do.
void FlowBadge::set(const QString& symbol, const QColor& fill)
{
    if (symbol == m_symbol && fill == m_fill) return;
    m_symbol = symbol;
    m_fill = fill;
    setProperty("systemImage", symbol);
    update();
}

void FlowBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, m_fill);
    painter.setPen(Qt::white);
    painter.setFont(FlowLook::systemFont(m_symbolSize, false, true));
    painter.drawText(rect(), Qt::AlignCenter, Symbol::glyph(m_symbol));
}

// The size is fixed once from the word, which has no setter, so it can't go stale.
FlowPill::FlowPill(const QString& word, const QColor& fill, QWidget* parent)
    : QWidget(parent), m_word(word), m_fill(fill)
{
    setFixedSize(sizeHint());
}

// Measures with the same 11-point font that paintEvent draws with; change both together or the
// word may no longer fit. The 12 extra points of width leave 6 on each side, so a word 20 wide
// gives a pill 32 wide.
QSize FlowPill::sizeHint() const
{
    const QFontMetrics metrics(FlowLook::systemFont(11));
    return {metrics.horizontalAdvance(m_word) + 12, metrics.height() + 2};
}

void FlowPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half the height as corner radius makes the two ends full half circles.
    const double radius = height() / 2.0;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, m_fill);
    painter.setPen(Qt::white);
    painter.setFont(FlowLook::systemFont(11));
    painter.drawText(rect(), Qt::AlignCenter, m_word);
}

namespace FlowLook {

QColor orange()
{
    return QColor(0xFF, 0x95, 0x00);
}

// The table's colour text has no leading "#", so it is added here before QColor parses it.
QColor groupTint(ActionVerbGroup group)
{
    return QColor(u"#"_qs + QString::fromUtf16(enumRow(group).colour.data(), qsizetype(enumRow(group).colour.size())));
}

QString groupSymbol(ActionVerbGroup group)
{
    const auto text = enumRow(group).symbol;
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString groupTitle(ActionVerbGroup group)
{
    const auto text = enumRow(group).title;
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Semibold wins when both flags are set; with neither, the weight is normal.
QFont systemFont(double size, bool medium, bool semibold)
{
    QFont font = Theme::font(Theme::Font::body);
    font.setPointSizeF(size);
    font.setWeight(semibold ? QFont::DemiBold : medium ? QFont::Medium : QFont::Normal);
    return font;
}

QFont monoFont(double size)
{
    QFont font = Theme::font(Theme::Font::smallCode);
    font.setPointSizeF(size);
    return font;
}

QLabel* caption(const QString& words, QWidget* parent)
{
    auto* label = Theme::label(words.toUpper(), Theme::trackedFont(), Theme::colour(Theme::Colour::inkTertiary, parent),
                               parent);
    // Keeps the words in their original case, since the label's own text is upper-cased.
    label->setProperty("caption", words);
    return label;
}

namespace {

// Sections have a fixed width inside a wider page, and a layout asks a wrapped text for its height
// at the page's width: the text answers for the narrowest width a widget around it allows, so its
// lines are never cut at the top and bottom.
class SectionText final : public QLabel
{
public:
    using QLabel::QLabel;
    // Climbs from the text to the nearest ancestor with a maximum width, adding up what margins
    // and row neighbours take on the way. For example, under a 308 cap, with 10-point margins left
    // and right on a widget between and a 16-wide symbol at spacing 6 beside the text, the inset
    // is 20 + 22 = 42 and the height is worked out for at most 266. If no cap is met before the
    // window, the given width stands.
    int heightForWidth(int width) const override
    {
        int room = width;
        int inset = 0;
        for (const QWidget* at = this; at && !at->isWindow(); at = at->parentWidget()) {
            if (at->maximumWidth() < QWIDGETSIZE_MAX) {
                room = std::min(room, at->maximumWidth() - inset);
                break;
            }
            // The text's own layout is left out; only the margins of widgets around it narrow its
            // room.
            if (at != this && at->layout()) {
                const QMargins margins = at->layout()->contentsMargins();
                inset += margins.left() + margins.right();
            }
            // What stands beside it in a row (a finding's symbol) takes its share of the room too.
            if (const QWidget* parent = at->parentWidget())
                inset += besideInRow(parent->layout(), at);
        }
        return QLabel::heightForWidth(room);
    }

private:
    // Gives the width the other items of a horizontal row need at minimum, each with one spacing.
    // It is 0 for a vertical layout, for no layout, or when the widget is not a direct item of
    // this one.
    static int besideInRow(const QLayout* layout, const QWidget* widget)
    {
        const auto* row = qobject_cast<const QBoxLayout*>(layout);
        if (!row || (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft) ||
            row->indexOf(widget) < 0)
            return 0;
        int taken = 0;
        for (int i = 0; i < row->count(); ++i) {
            QLayoutItem* item = row->itemAt(i);
            // Hidden widgets and plain spacers count as empty, so they take no room from the text.
            if (item->widget() == widget || item->isEmpty()) continue;
            taken += item->minimumSize().width() + std::max(row->spacing(), 0);
        }
        return taken;
    }
};

} // namespace

QLabel* wrapping(const QString& words, const QFont& font, const QColor& colour, QWidget* parent)
{
    QLabel* label = new SectionText(words, parent);
    label->setFont(font);
    Theme::setInk(label, colour);
    label->setWordWrap(true);
    // Plain text shows characters such as "<" as typed instead of letting the label read them as
    // markup.
    label->setTextFormat(Qt::PlainText);
    // A new size policy drops the height-for-width the wrapping asked for: without it a row that
    // holds the text (a finding beside its symbol) is as tall as the text's unwrapped hint.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

QLabel* symbol(const QString& name, double size, const QColor& colour, QWidget* parent, bool semibold)
{
    auto* label = Theme::label(Symbol::glyph(name), systemFont(size, false, semibold), colour, parent);
    // This property marks the label as a picture, which keeps its glyph out of visibleTexts.
    label->setProperty("systemImage", name);
    return label;
}

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater waits for the event loop, so without hiding first the old widget would
            // stay on show over whatever is put in its place.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear(inner);
            delete inner;
        }
        delete item;
    }
}

namespace {

// Declared ahead because the widget and layout walks call each other.
void collectFlowWidgetTexts(const QWidget* widget, const QWidget* root, QStringList& texts);

// In the order the layouts place them, which is the order a person reads.
void collectFlowLayoutTexts(const QLayout* layout, const QWidget* root, QStringList& texts)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (const QWidget* widget = item->widget())
            collectFlowWidgetTexts(widget, root, texts);
        else if (const QLayout* inner = item->layout())
            collectFlowLayoutTexts(inner, root, texts);
    }
}

// A label or pill ends its branch; other widgets are entered only through their layout, so
// children placed without one add no text.
void collectFlowWidgetTexts(const QWidget* widget, const QWidget* root, QStringList& texts)
{
    // isVisibleTo asks whether the widget would show if the root did, so texts are found even
    // before the window is open, while hidden branches are skipped whole. The root itself is
    // exempt from the test.
    if (widget != root && !widget->isVisibleTo(root)) return;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->property("systemImage").isValid() && !label->text().isEmpty()) texts << label->text();
        return;
    }
    if (const auto* pill = qobject_cast<const FlowPill*>(widget)) {
        texts << pill->word();
        return;
    }
    if (widget->layout()) collectFlowLayoutTexts(widget->layout(), root, texts);
}

} // namespace

QStringList visibleTexts(const QWidget* root)
{
    QStringList texts;
    collectFlowWidgetTexts(root, root, texts);
    return texts;
}

} // namespace FlowLook

} // namespace kv
