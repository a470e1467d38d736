/*
 * Makes inspector widgets from property rows and keeps them in step with the store. Each maker
 * looks up its row, creates a widget under the owner, sends what the person does to the write
 * command with the key, and adds a closure to m_shows that copies the row's present value into the
 * widget. show() runs these closures. They hold plain pointers, so the widgets must still exist
 * whenever show() is called. The signal handlers hold copies of the write command and the row's
 * functions, not a pointer to this object.
 */
#include "designer/kit/PropertyFields.h"

#include "designer/kit/FieldKit.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kv {

namespace {

// Returns the held value only when it has exactly the type T. Nothing is converted: a text read as
// a number gives `otherwise`, as does a value that is absent because the thing is gone.
template <class T> T valueAs(const std::optional<PropertyValue>& value, T otherwise)
{
    const T* held = value ? std::get_if<T>(&*value) : nullptr;
    return held ? *held : otherwise;
}

} // namespace

PropertyFields::PropertyFields(Lookup lookup, Write write, QWidget* owner)
    : m_lookup(std::move(lookup)), m_write(std::move(write)), m_owner(owner)
{
}

BoundRow PropertyFields::row(const QString& key) const
{
    // A window binds only keys its table has: a key it lacks is a defect of the window, which stops
    // it with the key named in every build, as PropertyTable::row does, rather than showing a field
    // of nothing whose writes the store would refuse.
    auto found = m_lookup(key);
    if (!found) qFatal("A window binds the property \"%s\", which its table does not have.", qPrintable(key));
    return *found;
}

InspectorTextField* PropertyFields::text(const QString& key, bool monospaced, TextWrites writes)
{
    m_keys.append(key);
    const BoundRow bound = row(key);
    auto* field = new InspectorTextField(bound.hint(), monospaced, m_owner);
    field->setProperty("propertyKey", key);
    // Whether the field holds a text typed since it last showed the value.
    const auto drafting = std::make_shared<bool>(false);
    // The placeholder follows the row's where that changes with the thing; one a window gave the
    // field stays while the row's does not change.
    const auto show = [field, drafting, value = bound.value, hint = bound.hint,
                       shown = std::make_shared<QString>(bound.hint())] {
        // A draft survives a show only while its field has the focus; otherwise the stored text
        // replaces it.
        if (!*drafting || !field->edit()->hasFocus()) {
            *drafting = false;
            field->setText(valueAs(value(), QString()));
        }
        if (QString now = hint(); now != *shown) {
            field->edit()->setPlaceholderText(now);
            *shown = std::move(now);
        }
    };
    if (writes == TextWrites::asTyped) {
        QObject::connect(field, &InspectorTextField::textEdited, m_owner,
                         [write = m_write, key](const QString& typed) { write(key, typed); });
    } else {
        QObject::connect(field, &InspectorTextField::textEdited, m_owner, [drafting] { *drafting = true; });
        QObject::connect(field->edit(), &QLineEdit::editingFinished, m_owner,
                         [field, drafting, show, write = m_write, key, value = bound.value] {
                             // QLineEdit reports the end of an edit on Return and again when the
                             // focus leaves; the cleared flag makes the second report do nothing.
                             // It is cleared before the write, so a show() during the write
                             // already puts in the stored text.
                             if (!*drafting) return;
                             *drafting = false;
                             // Text typed back to the stored value is not written, which spares an
                             // empty undo step.
                             if (const QString typed = field->text(); typed != valueAs(value(), QString()))
                                 write(key, typed);
                             // Puts the stored value back if the store refused the text or changed
                             // it.
                             show();
                         });
    }
    m_shows.append(show);
    return field;
}

InspectorToggle* PropertyFields::toggle(const QString& key)
{
    m_keys.append(key);
    const BoundRow bound = row(key);
    auto* toggle = new InspectorToggle(bound.caption, [write = m_write, key](bool on) { write(key, on); }, m_owner);
    m_shows.append([toggle, value = bound.value] { toggle->setOn(valueAs(value(), false)); });
    return toggle;
}

InspectorMenu* PropertyFields::menu(const QString& key)
{
    m_keys.append(key);
    const BoundRow bound = row(key);
    // Asks the row at each call, so the menu gets the choices that hold for the thing at that
    // moment.
    const auto items = [choices = bound.choices] {
        QList<InspectorMenu::Item> items;
        for (const PropertyChoice& choice : choices())
            items << InspectorMenu::Item{choice.raw, choice.title, choice.symbol, {}};
        return items;
    };
    auto* menu = new InspectorMenu(
        items(), bound.placeholder, [write = m_write, key](const QString& raw) { write(key, raw); }, m_owner);
    m_shows.append([menu, items, value = bound.value, placeholder = bound.placeholder] {
        // The items go in before the selection, so the selection is made among the current
        // choices.
        menu->setItems(items(), placeholder);
        menu->setSelection(valueAs(value(), QString()));
    });
    return menu;
}

SegmentedPicker* PropertyFields::segments(const QString& key)
{
    m_keys.append(key);
    const BoundRow bound = row(key);
    // Read once, unlike in menu(): both closures below share this list, so a segment's index
    // stands for the same raw value when shown and when written.
    const QList<PropertyChoice> choices = bound.choices();
    QStringList titles;
    for (const PropertyChoice& choice : choices)
        titles.append(choice.title);
    auto* picker = new SegmentedPicker(
        titles,
        [choices, value = bound.value]() -> std::optional<qsizetype> {
            const QString now = valueAs(value(), QString());
            for (qsizetype i = 0; i < choices.size(); ++i)
                if (choices[i].raw == now) return i;
            // A value that matches no choice selects no segment.
            return std::nullopt;
        },
        [choices, write = m_write, key](qsizetype index) {
            if (index >= 0 && index < choices.size()) write(key, choices[index].raw);
        },
        m_owner);
    // The picker gets its selection through the closure above, so a repaint is enough to show a
    // new value.
    m_shows.append([picker] { picker->update(); });
    return picker;
}

InspectorNumberField* PropertyFields::number(const QString& key)
{
    m_keys.append(key);
    const BoundRow bound = row(key);
    auto* field = new InspectorNumberField([write = m_write, key](double typed) { write(key, typed); }, m_owner);
    m_shows.append([field, value = bound.value] { field->setValue(valueAs(value(), 0.0)); });
    return field;
}

QWidget* PropertyFields::slider(const QString& key, std::function<QString(double)> readout, QSlider** track,
                                QLabel** shown)
{
    m_keys.append(key);
    const BoundRow bound = row(key);
    const double minimum = bound.minimum.value_or(0.0);
    // Missing ends become 0 and the minimum plus 1. A maximum below the minimum is raised to it,
    // which leaves a range of a single value.
    const double maximum = std::max(bound.maximum.value_or(minimum + 1.0), minimum);
    if (!readout)
        readout = [unit = bound.unit](double number) {
            const QString text = QLocale().toString(number, 'g', 3);
            return unit.isEmpty() ? text : text + u' ' + unit;
        };
    // Whole slider steps stand for fine values: the person drags a continuous number.
    constexpr int steps = 6000;
    // The ends are returned as they are, free of rounding. Between them, position 1500 in a range
    // of 10 to 20 gives 10 + 10 * 0.25 = 12.5.
    const auto valueAt = [minimum, maximum](int position) {
        if (position <= 0) return minimum;
        if (position >= steps) return maximum;
        return minimum + (maximum - minimum) * double(position) / steps;
    };
    const auto positionOf = [minimum, maximum](double value) {
        // Keeps a division by zero and a NaN away from lround(), whose result would then be
        // meaningless.
        if (!std::isfinite(value) || maximum <= minimum) return 0;
        return int(std::lround(std::clamp((value - minimum) / (maximum - minimum), 0.0, 1.0) * steps));
    };
    auto* line = new QWidget(m_owner);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* slider = new QSlider(Qt::Horizontal, line);
    slider->setRange(0, steps);
    slider->setFixedWidth(150);
    auto* readoutLabel = Theme::label(QString(), Theme::Font::smallCode, Theme::Colour::inkTertiary, line);
    layout->addWidget(slider);
    layout->addWidget(readoutLabel);
    layout->addStretch(1);
    // Reads the store, not the slider, so the write at the end of a drag repeats the value the
    // store holds.
    const auto number = [value = bound.value] { return valueAs(value(), 0.0); };
    QObject::connect(slider, &QSlider::valueChanged, line,
                     [write = m_write, key, valueAt](int position) { write(key, valueAt(position)); });
    // The end of a drag marks the change once more; its start does nothing.
    QObject::connect(slider, &QSlider::sliderReleased, line,
                     [write = m_write, key, number] { write(key, number()); });
    m_shows.append([slider, readoutLabel, number, readout, positionOf] {
        // setValue() would otherwise emit valueChanged and write the rounded position back: in a
        // range of 0 to 1, a stored 0.3333 lands on position 2000 and would return as 0.33333,
        // changed merely by being shown.
        const QSignalBlocker quiet(slider);
        // A drag keeps its own position; the stored value is where the drag put it.
        const double stored = number();
        if (!slider->isSliderDown()) slider->setValue(positionOf(stored));
        // The read-out gives the stored value even outside the range: 25 in a range of 10 to 20
        // reads 25 while the slider stands at its end.
        readoutLabel->setText(readout(stored));
    });
    if (track) *track = slider;
    if (shown) *shown = readoutLabel;
    return line;
}

QWidget* PropertyFields::field(const QString& key)
{
    const BoundRow bound = row(key);
    switch (bound.field) {
    case PropertyField::text:
    case PropertyField::optionalText:
    case PropertyField::colour:
        return text(key, bound.field == PropertyField::colour);
    case PropertyField::flag:
        return toggle(key);
    case PropertyField::choice:
        return menu(key);
    case PropertyField::number:
    case PropertyField::wholeNumber:
        // With an end missing the caller gets null and must make its own editor, for instance with
        // number(). Nothing is registered on the null paths, so binds() does not count the key.
        if (bound.minimum && bound.maximum) return slider(key);
        return nullptr;
    case PropertyField::date:
    case PropertyField::textList:
    case PropertyField::symbol:
    case PropertyField::optionalSymbol:
        return nullptr;
    }
    return nullptr;
}

InspectorRow* PropertyFields::labelled(const QString& key, QWidget* field) const
{
    return new InspectorRow(label(key), field, m_owner);
}

QString PropertyFields::label(const QString& key) const
{
    return row(key).label;
}

QString PropertyFields::hint(const QString& key) const
{
    return row(key).hint();
}

QString PropertyFields::help(const QString& key) const
{
    return row(key).help();
}

bool PropertyFields::offered(const QString& key) const
{
    return row(key).offered();
}

// Registers a closure for show() but not the key, so a note alone does not make binds() true.
QLabel* PropertyFields::helpNote(const QString& key)
{
    const BoundRow bound = row(key);
    QLabel* note = Theme::label(bound.help(), Theme::Font::note, Theme::Colour::inkTertiary, m_owner);
    note->setWordWrap(true);
    m_shows.append([note, help = bound.help] {
        // Set only when it differs, so an unchanged help does not make the label lay itself out
        // again.
        if (const QString now = help(); note->text() != now) note->setText(now);
    });
    return note;
}

void PropertyFields::show() const
{
    // Runs in the order the fields were made.
    for (const auto& each : m_shows)
        each();
}

} // namespace kv
