/*
 * Builds labels and section columns for sheets, renders a small inline mark-up as HTML, and reads
 * property values with a fallback. markupNote shows what markupHtml produces, and plainText turns
 * such a label back into readable words. Widgets belong to the parent passed in, while layouts
 * belong to the layout they are added to.
 */
#include "designer/kit/SheetKit.h"

#include <QLabel>
#include <QLayout>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidget>

namespace kv::sheets {

QVBoxLayout* addSection(QVBoxLayout* into, const QString& title, QWidget* parent)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = Theme::label(title.toUpper(), Theme::Font::tag, Theme::Colour::inkTertiary, parent);
    heading->setObjectName(u"sectionTitle"_qs);
    column->addWidget(heading);
    into->addLayout(column);
    return column;
}

QLabel* note(const QString& text, Theme::Font font, Theme::Colour colour, QWidget* parent)
{
    auto* label = Theme::wrappedLabel(text, font, colour, parent);
    // Fixed as plain text, so words that look like tags are shown as typed instead of being
    // rendered.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* footnote(const QString& text, QWidget* parent)
{
    auto* label = note(text, Theme::Font::note, Theme::Colour::inkTertiary, parent);
    label->setObjectName(u"footnote"_qs);
    label->setIndent(100);
    return label;
}

// Scans from left to right, copying marked spans whole, so marks inside a span are not
// interpreted. "a *b* c" becomes "a <i>b</i> c".
QString markupHtml(const QString& text)
{
    QString html;
    qsizetype i = 0;
    const auto closing = [&](qsizetype from, const QString& mark) { return text.indexOf(mark, from); };
    while (i < text.size()) {
        if (text.mid(i, 2) == u"**"_qs) {
            const auto end = closing(i + 2, u"**"_qs);
            // The test rejects both a missing closing mark (-1) and an empty span; the opening
            // character then falls through to the bottom and is kept as literal text.
            if (end > i + 2) {
                html += u"<b>"_qs + text.mid(i + 2, end - i - 2).toHtmlEscaped() + u"</b>"_qs;
                i = end + 2;
                continue;
            }
        } else if (text[i] == u'*') {
            const auto end = closing(i + 1, u"*"_qs);
            if (end > i + 1) {
                html += u"<i>"_qs + text.mid(i + 1, end - i - 1).toHtmlEscaped() + u"</i>"_qs;
                i = end + 1;
                continue;
            }
        } else if (text[i] == u'`') {
            const auto end = closing(i + 1, u"`"_qs);
            if (end > i + 1) {
                html += u"<code>"_qs + text.mid(i + 1, end - i - 1).toHtmlEscaped() + u"</code>"_qs;
                i = end + 1;
                continue;
            }
        }
        html += QString(text[i]).toHtmlEscaped();
        ++i;
    }
    return html;
}

QLabel* markupNote(const QString& text, Theme::Font font, Theme::Colour colour, QWidget* parent)
{
    auto* label = Theme::wrappedLabel(QString(), font, colour, parent);
    label->setTextFormat(Qt::RichText);
    label->setText(markupHtml(text));
    return label;
}

void clearLayout(QLayout* layout)
{
    if (!layout) return;
    // takeAt removes the item from the layout, so index 0 is always the next one, and null ends
    // the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater acts only once control is back in the event loop, so the widget is
            // hidden now to keep old rows from showing beside new ones.
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout()) {
            // A nested layout is its own item.
            clearLayout(inner);
            // The item and inner are the same object, so the continue is needed to avoid deleting
            // it twice.
            delete inner;
            continue;
        }
        delete item;
    }
}

QString plainText(const QLabel* label)
{
    // Only a label set explicitly to rich text is parsed; any other returns its text unchanged,
    // tags included.
    if (label->textFormat() != Qt::RichText) return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

QList<InspectorMenu::Item> choiceItems(const QList<PropertyChoice>& choices)
{
    QList<InspectorMenu::Item> items;
    for (const auto& choice : choices)
        items << InspectorMenu::Item{choice.raw, choice.title, choice.symbol, {}};
    return items;
}

QString valueText(const PropertyValue& value)
{
    const auto* text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

double valueNumber(const PropertyValue& value)
{
    const auto* number = std::get_if<double>(&value);
    return number ? *number : 0;
}

} // namespace kv::sheets
