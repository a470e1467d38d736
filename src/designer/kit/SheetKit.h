#pragma once

// The small layout pieces the project sheets share: a titled section, a footnote, a wrapped note
// with inline emphasis, and emptying a layout whose rows are made afresh.

#include "core/authoring/PropertyTable.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"

#include <QString>

class QLabel;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace kv::sheets {

// A section of a tab: its title in capitals over its rows, items 8 points apart. The rows go into
// the returned column.
QVBoxLayout* addSection(QVBoxLayout* into, const QString& title, QWidget* parent);
// Explanatory text in 11 points, faint, indented 100 points, wrapping.
QLabel* footnote(const QString& text, QWidget* parent);
// A wrapping label in a chrome font and colour.
QLabel* note(const QString& text, Theme::Font font, Theme::Colour colour, QWidget* parent);
// The text as rich text: words between double asterisks bold, between single asterisks italic,
// between back-quotes as code; everything else escaped.
QString markupHtml(const QString& text);
// A wrapping label showing the text with its mark-up rendered.
QLabel* markupNote(const QString& text, Theme::Font font, Theme::Colour colour, QWidget* parent);
// Deletes every item of the layout and the widgets in it, nested layouts included.
void clearLayout(QLayout* layout);
// The text a label shows, its mark-up stripped: what a person reads.
QString plainText(const QLabel* label);
// The choices of a property table's row as the items of a menu, keyed by their raw values.
QList<InspectorMenu::Item> choiceItems(const QList<PropertyChoice>& choices);
// The text or the number a property holds; empty, or 0, when it holds another kind.
QString valueText(const PropertyValue& value);
double valueNumber(const PropertyValue& value);

} // namespace kv::sheets
