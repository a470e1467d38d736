/*
 * Turns one property of an object into a labelled row with a fitting field. The constructor picks
 * the field by the property's kind and wires its edits to write(), which passes them through
 * writeProperty to the store. sync() works the other way and carries the object's value into the
 * field. The field pointers start as null and the chosen kind sets its own, so sync() and
 * commitPending() find the field by testing them. The property is kept by reference and must
 * outlive the row.
 */
#include "designer/inspector/PropertyRow.h"

#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/HexColor.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SymbolBrowser.h"
#include "store/ProjectStore.h"

#include <QColorDialog>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace kv {

namespace {

// The little square beside a colour's hex digits; a click opens the system's colour picker.
class PropertyRowSwatch final : public QToolButton
{
public:
    explicit PropertyRowSwatch(QWidget* parent) : QToolButton(parent)
    {
        setFixedSize(22, 22);
        // Without focus, a click on the swatch leaves the keyboard in the field being typed into.
        setFocusPolicy(Qt::NoFocus);
    }
    // Set directly by sync(); the assignment repaints nothing, so an update has to follow.
    QColor colour;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(colour);
        painter.setPen(QPen(Theme::colour(Theme::Colour::stroke, this), 1));
        // The inset keeps the outline inside the widget: of 22 pixels the square takes 19.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    }
};

// get_if gives null for another alternative instead of throwing, so a value that holds no text
// shows as an empty field.
QString propertyRowText(const PropertyValue& value)
{
    const auto* text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

double propertyRowNumber(const PropertyValue& value)
{
    const auto* number = std::get_if<double>(&value);
    return number ? *number : 0;
}

} // namespace

// The object is moved into m_object, so the body must use the member and not the emptied
// parameter. The cases give their fields no value; the sync() at the end does.
PropertyRow::PropertyRow(ProjectStore& store, KelvasterObjectPtr object, const ObjectProperty& property,
                         QWidget* parent)
    : QWidget(parent), m_store(store), m_object(std::move(object)), m_property(property)
{
    setObjectName(property.key);
    QWidget* content = nullptr;
    switch (property.field) {
    case PropertyField::text:
    case PropertyField::optionalText:
        m_text = new InspectorTextField(property.hint, false);
        // Writes at every textEdited signal, so commitPending() has no draft to fetch from this
        // field.
        connect(m_text, &InspectorTextField::textEdited, this, [this](const QString& text) { write(text); });
        content = m_text;
        break;
    case PropertyField::flag:
        m_toggle = new InspectorToggle(property.caption, [this](bool on) { write(on); });
        content = m_toggle;
        break;
    case PropertyField::choice: {
        // The choices are worked out once, for the project and object as they are now. The title
        // is what the menu shows, the raw value is what comes back as the key and is written.
        QList<InspectorMenu::Item> items;
        for (const auto& choice : property.choicesFor(*m_store.project(), *m_object))
            items.append({choice.raw, choice.title, choice.symbol, QString()});
        m_menu = new InspectorMenu(items, property.placeholder, [this](const QString& key) { write(key); });
        content = m_menu;
        break;
    }
    case PropertyField::number:
    case PropertyField::wholeNumber:
        // Both number kinds hand over a double, so the setter of a whole-number property receives
        // a double as well.
        m_number = new InspectorNumberField([this](double number) { write(number); });
        connect(m_number, &InspectorNumberField::refused, this,
                [this](const QString& sentence) { m_store.setStatusMessage(sentence); });
        content = m_number;
        break;
    case PropertyField::colour: {
        auto* box = new QWidget;
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* swatch = new PropertyRowSwatch(box);
        m_colour = new InspectorCommitField(
            QString(), [this](const QString& text) { write(text); }, box);
        m_colour->edit()->setToolTip(u"Six hex digits; press Return to keep them"_qs);
        // Room for all six digits beside a button that shares the row ("Behind it" has "None").
        const QMargins margins = m_colour->edit()->textMargins() + m_colour->edit()->contentsMargins();
        // Measured with W, a wide letter, so that any six hex digits fit in a proportional font
        // too.
        m_colour->setMinimumWidth(m_colour->edit()->fontMetrics().horizontalAdvance(u"WWWWWW"_qs) + margins.left() +
                                  margins.right() + 12);
        connect(swatch, &QToolButton::clicked, this, [this, swatch] {
            // open() returns at once, so the dialog must live on the heap and delete itself on
            // closing. colorSelected comes only when the choice is accepted; cancelling writes
            // nothing.
            auto* picker = new QColorDialog(swatch->colour, this);
            picker->setAttribute(Qt::WA_DeleteOnClose);
            connect(picker, &QColorDialog::colorSelected, this,
                    [this](const QColor& colour) { write(Theme::hexText(colour)); });
            picker->open();
        });
        line->addWidget(swatch);
        line->addWidget(m_colour, 1);
        content = box;
        break;
    }
    case PropertyField::date:
        m_date = new QDateEdit;
        m_date->setCalendarPopup(true);
        m_date->setDisplayFormat(u"d MMM yyyy"_qs);
        m_date->setFont(Theme::font(Theme::Font::body));
        connect(m_date, &QDateEdit::dateChanged, this, [this](QDate day) {
            // Compares with the object rather than with an earlier date of the field, so a day the
            // object already has causes no write.
            if (std::get<QDate>(m_property.read(*m_object)) != day) write(day);
        });
        content = m_date;
        break;
    case PropertyField::textList:
        m_list = new InspectorStringList(property.caption, property.addLabel,
                                         [this](const QStringList& values) { write(values); });
        content = m_list;
        break;
    case PropertyField::symbol:
    case PropertyField::optionalSymbol:
        // Each pick or clearing is one write; the field reads the object afresh when it draws.
        m_symbol = new SymbolField([this] { return propertyRowText(m_property.read(*m_object)); },
                                   [this](const QString& name) { write(name); },
                                   property.field == PropertyField::optionalSymbol);
        content = m_symbol;
        break;
    }
    // For a colour this lands on the box around swatch and field; the hex field keeps its own tip.
    if (!property.help.isEmpty()) content->setToolTip(property.help);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_row = new InspectorRow(property.label, content, this);
    layout->addWidget(m_row);
    sync();
}

void PropertyRow::sync()
{
    // Asked at every sync because the answer depends on the object, which may have changed.
    m_row->content()->setEnabled(m_property.isEditable(*m_object));
    const PropertyValue value = m_property.read(*m_object);
    if (m_text) m_text->setText(propertyRowText(value));
    // std::get throws on a wrong alternative, so a flag's read must yield a bool; dates and lists
    // are bound in the same way.
    if (m_toggle) m_toggle->setOn(std::get<bool>(value));
    if (m_menu) m_menu->setSelection(propertyRowText(value));
    if (m_number) m_number->setValue(propertyRowNumber(value));
    if (m_colour) {
        m_colour->setValue(propertyRowText(value));
        // The swatch class has no Q_OBJECT, so it is looked up as a QToolButton. The cast holds
        // only while the swatch is the first one found in the box.
        static_cast<PropertyRowSwatch*>(m_colour->parentWidget()->findChild<QToolButton*>())->colour =
            colorFromHex(propertyRowText(value));
        m_colour->parentWidget()->update();
    }
    if (m_date) {
        // Showing a value is not an edit: with signals blocked, setDate does not reach the
        // dateChanged handler.
        const QSignalBlocker quiet(m_date);
        m_date->setDate(std::get<QDate>(value));
    }
    if (m_list) m_list->setValues(std::get<QStringList>(value));
    if (m_symbol) m_symbol->refresh();
}

void PropertyRow::commitPending()
{
    if (m_number) m_number->commitPending();
    if (m_colour) {
        m_colour->commitPending();
        m_colour->setValue(m_colour->draft());
    }
}

// Static, so a value can be written by the same path without a row; false means it was refused.
bool PropertyRow::writeProperty(ProjectStore& store, KelvasterObject& object, const ObjectProperty& property,
                                const PropertyValue& value)
{
    return store.setObjectProperty(object, property, value);
}

void PropertyRow::write(const PropertyValue& value)
{
    const KelvasterObjectPtr keep = m_object; // the refresh that follows may rebuild this row
    // After a successful write the row may already be gone, so nothing may touch its members then.
    // Only a refusal goes on to sync(), which brings the old value back.
    if (!writeProperty(m_store, *keep, m_property, value)) sync();
}

} // namespace kv
