#pragma once

// Whether a window can be read: every visible text widget's text fits the room it has (or is
// shortened on purpose with the whole text in its tooltip), no text widget lies over a sibling that
// shows text, rows of lists and palettes are at least as tall as their text, no symbol falls back
// to a plain dot and no placeholder ("<Name>") or internal class name ("KListBox") is shown.
// Texts a widget draws itself are read where the widget tells them (the kit's PaintedTexts: the
// segmented pickers, the phone canvas); texts drawn by a widget that tells nothing are not read.

#include "designer/kit/PaintedTexts.h"
#include "support/ShownSymbols.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTextDocument>
#include <QWidget>

#include <functional>

namespace kv::test {

struct WidgetFit
{
    // Parts of texts that may be shown although they look like a placeholder or a class name (a
    // hint that names a file pattern, a line that names the class on purpose).
    QStringList allowedTexts;
    // Widgets the check leaves alone (and their children), by object name or class name.
    QStringList skipped;

    QStringList faults(QWidget& window) const;

    // Where the pictures of windows that failed go (KV_FIT_PICTURES, else the working folder).
    static QString saveFailurePicture(QWidget& window, const QString& name);

    static QString describe(const QWidget* widget);
};

// The faults (or any texts) one a line, for a check that expects none.
inline std::string lines(const QStringList& texts)
{
    return texts.join(u'\n').toStdString();
}

namespace fitdetail {

// The longest value a field must show whole.
constexpr qsizetype shortValue = 12;

inline QString plain(QString text)
{
    // A mnemonic's "&" takes no room; "&&" is one.
    text.replace(u"&&"_qs, u"\x01"_qs);
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

inline bool shownOnScreen(const QWidget* widget, const QWidget& window)
{
    return widget->isVisibleTo(&window) && widget->width() > 0 && widget->height() > 0;
}

// The part of the widget's rectangle its ancestors leave visible, in its own coordinates, up to the
// viewport of a scroll area (what is scrolled away is not clipped, only out of sight); empty when
// nothing of it can be seen.
inline QRect unclippedRect(const QWidget* widget, const QWidget& window)
{
    QRect rect = widget->rect();
    QPoint offset(0, 0);
    const QWidget* at = widget;
    while (at != &window && at->parentWidget()) {
        // A band that scrolls sideways with the rows under it (a grid's column heads) is, like
        // them, scrolled away where it is out of sight, not cut.
        if (at->property("kvScrollsSideways").toBool()) return rect;
        offset += at->pos();
        const QWidget* parent = at->parentWidget();
        rect &= QRect(-offset, parent->size());
        if (rect.isEmpty()) return {};
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
            return QRect(rect.left(), 0, rect.width(), widget->height()); // sideways only
        at = parent;
    }
    return rect;
}

inline bool isScrolledAway(const QWidget* widget, const QWidget& window)
{
    return unclippedRect(widget, window).isEmpty();
}

inline const QRegularExpression& placeholderPattern()
{
    // "<Name>", "<Screen>", and class names of the model ("KListBox", "KScreen").
    static const QRegularExpression pattern(
        uR"((<[A-Z][A-Za-z]*>)|(\bK(?:ListBox|Label|Button|Screen|TextField|TextArea|Image|Switch|Slider|Picker|Stepper|Map|Chart|Table|Spacer|ScrollForm|Gantt|Camera|Model|Web|Video|Document|DatePicker|Progress|Segmented|Shape|Canvas|Calendar|Grid|Area|Board|Signature|Rating|Tab)[A-Za-z]*\b))"_qs);
    return pattern;
}

inline bool elidedOnPurpose(const QString& shown, const QString& toolTip)
{
    if (!shown.contains(u'\u2026')) return false;
    const QString head = shown.section(u'\u2026', 0, 0).trimmed();
    return !toolTip.isEmpty() && toolTip.contains(head);
}

inline QFontMetricsF metrics(const QWidget* widget)
{
    return QFontMetricsF(widget->font());
}

} // namespace fitdetail

inline QString WidgetFit::describe(const QWidget* widget)
{
    QStringList path;
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        QString part = QString::fromLatin1(at->metaObject()->className());
        if (!at->objectName().isEmpty()) part += u"#"_qs + at->objectName();
        path.prepend(part);
        if (at->isWindow()) break;
    }
    if (path.size() > 4) path = QStringList{path.first(), u"…"_qs} + path.mid(path.size() - 3);
    const QRect g(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return path.join(u" > "_qs) +
           QStringLiteral(" at %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

inline QString WidgetFit::saveFailurePicture(QWidget& window, const QString& name)
{
#ifdef KV_FIT_PICTURES
    const QString folder = QStringLiteral(KV_FIT_PICTURES);
#else
    const QString folder = QDir::currentPath() + u"/fit-pictures"_qs;
#endif
    QDir().mkpath(folder);
    QString file = name;
    file.replace(QRegularExpression(u"[^A-Za-z0-9_.-]+"_qs), u"-"_qs);
    const QString path = folder + u"/"_qs + file + u".png"_qs;
    return window.grab().save(path) ? path : u"(the picture could not be saved to "_qs + path + u")"_qs;
}

inline QStringList WidgetFit::faults(QWidget& window) const
{
    using namespace fitdetail;
    QStringList found;
    const auto skip = [this](const QWidget* widget) {
        for (const QWidget* at = widget; at; at = at->parentWidget()) {
            if (skipped.contains(at->objectName()) ||
                skipped.contains(QString::fromLatin1(at->metaObject()->className())))
                return true;
            if (at->isWindow()) break;
        }
        return false;
    };
    const auto checkWords = [&](const QWidget* widget, const QString& text) {
        for (const QString& allowed : allowedTexts)
            if (text.contains(allowed)) return;
        const auto match = placeholderPattern().match(text);
        if (match.hasMatch())
            found << describe(widget) + u" shows \""_qs + match.captured(0) + u"\" in \""_qs + text +
                         u"\""_qs;
        if (text.trimmed() == u"\u2022"_qs || text.trimmed() == u"\u00b7"_qs)
            found << describe(widget) + u" shows a plain dot where a symbol belongs"_qs;
    };
    const auto cut = [&](const QWidget* widget, const QString& text, const QString& how) {
        found << describe(widget) + u" cuts \""_qs + text + u"\": "_qs + how;
    };

    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    QList<QWidget*> textWidgets;
    for (QWidget* widget : widgets) {
        if (!shownOnScreen(widget, window) || skip(widget) || widget->isWindow()) continue;
        if (isScrolledAway(widget, window)) continue;
        const QRect visible = unclippedRect(widget, window);
        const bool clipped = visible.size() != widget->size();

        if (const auto* painted = dynamic_cast<const PaintedTexts*>(widget)) {
            for (const PaintedText& drawn : painted->paintedTexts()) {
                if (drawn.text.trimmed().isEmpty()) continue;
                checkWords(widget, drawn.shown);
                if (drawn.shown != drawn.text && !drawn.toolTip.contains(drawn.text))
                    cut(widget, drawn.text,
                        u"it is drawn as \""_qs + drawn.shown +
                            u"\" without the whole text in its tooltip"_qs);
                // What the widget's own edge or its ancestors cut off is lost too.
                const QRectF room = drawn.room & QRectF(visible);
                const QFontMetricsF fm(drawn.font);
                const double needed = fm.horizontalAdvance(drawn.shown) * drawn.scale;
                if (room.isEmpty())
                    cut(widget, drawn.text, u"it is drawn where its widget shows nothing"_qs);
                else if (needed > room.width() + 1)
                    cut(widget, drawn.text,
                        QStringLiteral("it is drawn %1 px wide in %2")
                            .arg(qCeil(needed))
                            .arg(qFloor(room.width())));
                else if ((fm.ascent() + fm.descent()) * drawn.scale > room.height() + 1)
                    cut(widget, drawn.text,
                        QStringLiteral("it is drawn %1 px high in %2")
                            .arg(qCeil((fm.ascent() + fm.descent()) * drawn.scale))
                            .arg(qFloor(room.height())));
            }
        }

        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString text = label->text();
            if (text.trimmed().isEmpty()) continue;
            textWidgets << widget;
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            QString shown = text;
            if (rich) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setHtml(text);
                shown = doc.toPlainText();
            }
            checkWords(widget, shown);
            if (elidedOnPurpose(shown, label->toolTip())) continue;
            // A label that shortens itself as it draws says so, and holds the whole text in its
            // tooltip while it is shortened.
            if (label->property("shortensItself").toBool()) {
                if (!label->wordWrap() &&
                    label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width() &&
                    label->toolTip() != text)
                    cut(label, shown, u"it is shortened without the whole text in its tooltip"_qs);
                continue;
            }
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                              -label->margin(), -label->margin());
            const QFontMetricsF fm = metrics(label);
            QSizeF needed;
            if (label->wordWrap()) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setDocumentMargin(0);
                if (rich)
                    doc.setHtml(text);
                else
                    doc.setPlainText(text);
                doc.setTextWidth(room.width());
                needed = QSizeF(doc.idealWidth(), doc.size().height());
                // A word wider than the room is cut whatever the wrapping.
                if (doc.idealWidth() > room.width() + 1)
                    cut(label, shown,
                        QStringLiteral("a word needs %1 px of %2").arg(doc.idealWidth()).arg(room.width()));
            } else {
                double width = 0;
                const QStringList lines = shown.split(u'\n');
                for (const QString& line : lines)
                    width = std::max(width, fm.horizontalAdvance(line));
                needed = QSizeF(width, fm.height() * lines.size());
            }
            const bool hasPixmap = !label->pixmap().isNull();
            if (hasPixmap) continue;
            if (!label->wordWrap() && needed.width() > room.width() + 1)
                cut(label, shown,
                    QStringLiteral("needs %1 px wide, has %2").arg(qCeil(needed.width())).arg(room.width()));
            // Qt's line height holds some air below the descent: a few pixels less still shows every
            // letter whole.
            const double slack = std::max(2.0, fm.height() - fm.ascent() - fm.descent() + 2);
            if (needed.height() > room.height() + slack)
                cut(label, shown,
                    QStringLiteral("needs %1 px high, has %2")
                        .arg(qCeil(needed.height()))
                        .arg(room.height()));
            else if (clipped && visible.height() + slack < std::min<double>(needed.height(), room.height()))
                cut(label, shown,
                    QStringLiteral("its parent shows %1 of %2 px").arg(visible.height()).arg(room.height()));
            else if (clipped && visible.width() + 1 < std::min<double>(needed.width(), room.width()))
                cut(label, shown,
                    QStringLiteral("its parent shows %1 of %2 px wide")
                        .arg(visible.width())
                        .arg(room.width()));
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const QString text = plain(button->text());
            if (text.trimmed().isEmpty()) continue;
            textWidgets << widget;
            checkWords(widget, text);
            if (elidedOnPurpose(text, button->toolTip())) continue;
            // A button that wraps its caption needs the height its width asks for.
            if (button->hasHeightForWidth()) {
                const int needed = button->heightForWidth(button->width());
                if (needed > button->height() + 1)
                    cut(button, text,
                        QStringLiteral("its wrapped caption needs %1 px high, has %2")
                            .arg(needed)
                            .arg(button->height()));
                continue;
            }
            const QFontMetricsF fm = metrics(button);
            double width = 0;
            for (const QString& line : text.split(u'\n'))
                width = std::max(width, fm.horizontalAdvance(line));
            const double icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const double indicator =
                (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) ? 18 : 0;
            const double needed = width + icon + indicator;
            if (needed > button->width() + 1)
                cut(button, text,
                    QStringLiteral("needs %1 px wide, has %2").arg(qCeil(needed)).arg(button->width()));
            else if (fm.ascent() + fm.descent() > button->height() + 1)
                cut(button, text,
                    QStringLiteral("needs %1 px high, has %2").arg(qCeil(fm.height())).arg(button->height()));
            else if (clipped && visible.width() + 1 < std::min<double>(needed, button->width()))
                cut(button, text,
                    QStringLiteral("its parent shows %1 of %2 px wide")
                        .arg(visible.width())
                        .arg(button->width()));
            else if (clipped && visible.height() + 2 < std::min<double>(fm.height(), button->height()))
                cut(button, text,
                    QStringLiteral("its parent shows %1 of %2 px high")
                        .arg(visible.height())
                        .arg(button->height()));
            continue;
        }
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            const QString text = field->text().isEmpty() ? field->placeholderText() : field->text();
            if (!text.isEmpty()) checkWords(widget, text);
            const QFontMetricsF fm = metrics(field);
            if (fm.ascent() + fm.descent() > field->height() + 1)
                cut(field, text, QStringLiteral("the field is %1 px high").arg(field->height()));
            // A field shows a short value whole (a colour, a number, a code); longer texts (names,
            // sentences) may scroll inside it.
            const QMargins margins = field->textMargins() + field->contentsMargins();
            const double room = field->width() - margins.left() - margins.right() - 4;
            const double needed = fm.horizontalAdvance(text);
            if (!text.isEmpty() && text.size() <= shortValue && needed > room + 1 &&
                !elidedOnPurpose(text, field->toolTip()))
                cut(field, text,
                    QStringLiteral("needs %1 px wide, has %2").arg(qCeil(needed)).arg(qFloor(room)));
            continue;
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            const QString text = combo->currentText();
            if (text.isEmpty() || combo->isEditable()) continue;
            textWidgets << widget;
            checkWords(widget, text);
            const double needed = metrics(combo).horizontalAdvance(text) + 20;
            if (needed > combo->width() + 1)
                cut(combo, text,
                    QStringLiteral("needs %1 px wide, has %2").arg(qCeil(needed)).arg(combo->width()));
            continue;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            const QAbstractItemModel* model = view->model();
            if (!model) continue;
            const bool grid = qobject_cast<QTableView*>(view) != nullptr;
            const QRect viewport = view->viewport()->rect();
            const int rows = std::min(model->rowCount(view->rootIndex()), 200);
            const int columns = grid ? std::min(model->columnCount(view->rootIndex()), 30) : 1;
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column) {
                    const QModelIndex index = model->index(row, column, view->rootIndex());
                    const QRect rect = view->visualRect(index);
                    if (!rect.intersects(viewport)) continue;
                    const QString text = index.data(Qt::DisplayRole).toString();
                    if (text.isEmpty()) continue;
                    checkWords(view, text);
                    QFont font = view->font();
                    if (const QVariant f = index.data(Qt::FontRole); f.isValid()) font = f.value<QFont>();
                    const QFontMetricsF fm(font);
                    const int lines = int(text.count(u'\n')) + 1;
                    if (fm.ascent() + fm.descent() + fm.height() * (lines - 1) > rect.height() + 1)
                        found << describe(view) + u" row \""_qs + text +
                                     QStringLiteral("\" is %1 px high, its text %2")
                                         .arg(rect.height())
                                         .arg(qCeil(fm.height() * lines));
                    if (grid) continue;
                    const QVariant iconData = index.data(Qt::DecorationRole);
                    const double icon = iconData.isValid() ? view->iconSize().width() + 8 : 0;
                    const double needed = fm.horizontalAdvance(text.section(u'\n', 0, 0)) + icon + 6;
                    const int room = std::min(rect.right(), viewport.right()) - rect.left();
                    if (needed > room + 1 && index.data(Qt::ToolTipRole).toString().isEmpty())
                        found << describe(view) + u" row \""_qs + text +
                                     QStringLiteral("\" needs %1 px wide, has %2 and no tooltip")
                                         .arg(qCeil(needed))
                                         .arg(room);
                }
            continue;
        }
        // Rows that draw their own text (palette rows, flow rows) say how tall they must be.
        if (widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() &&
            !qobject_cast<QScrollBar*>(widget) && !qobject_cast<QAbstractScrollArea*>(widget)) {
            const QSize hint = widget->sizeHint();
            const QSize least = widget->minimumSizeHint().isValid() ? widget->minimumSizeHint() : hint;
            if (hint.isValid() && least.height() > 0 && least.height() <= 120 &&
                widget->height() + 1 < least.height())
                found << describe(widget) + QStringLiteral(" is squeezed to %1 px high of the %2 it needs")
                                                .arg(widget->height())
                                                .arg(least.height());
        }
    }

    // Text widgets that lie over a sibling that shows text.
    for (int i = 0; i < textWidgets.size(); ++i)
        for (int j = i + 1; j < textWidgets.size(); ++j) {
            const QWidget* a = textWidgets[i];
            const QWidget* b = textWidgets[j];
            if (a->parentWidget() != b->parentWidget()) continue;
            const QRect overlap = a->geometry() & b->geometry();
            if (overlap.width() > 2 && overlap.height() > 2)
                found << describe(a) + u" lies over "_qs + describe(b);
        }

    // Symbols without a glyph of their own, on widgets that are shown.
    for (const QString& line : shownSymbols(window)) {
        const QString name = line.section(u": "_qs, -1);
        if (Symbol::has(name)) continue;
        bool visible = false;
        for (QWidget* widget : widgets)
            if (widget->property("systemImage").toString() == name && shownOnScreen(widget, window) &&
                !skip(widget))
                visible = true;
        if (visible) found << line + u" has no glyph and falls back to a dot"_qs;
    }
    found.removeDuplicates();
    return found;
}

} // namespace kv::test
