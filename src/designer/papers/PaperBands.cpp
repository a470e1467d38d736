/*
 * Shows one band of a paper, head or foot, as a card that folds, and writes each edit straight to
 * the store. Values travel in a circle: setPaper copies them from the paper into the fields, an
 * edit turns the field's text or state into a property value, and write hands it to the store
 * under the band's key. Lists such as the contact lines are written whole, so an edit first reads
 * the list as it stands and changes one line in it. Which cards are open lives in a set the caller
 * owns, which must outlive the card.
 */
#include "designer/papers/PaperBands.h"
#include "ai/PaperFactory.h"
#include "core/authoring/PaperProperties.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kv {

namespace {

// A caption in a 60-point column, its text at the trailing edge, then the field.
QWidget* bandFieldRow(const QString& caption, QWidget* field, QWidget* parent)
{
    // The field may come with another parent, such as m_fields from bandField; the row takes it
    // over here. It grows with the pane up to 260 points.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = Theme::label(caption, Theme::Font::note, Theme::Colour::inkSecondary, row);
    label->setFixedWidth(60);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label);
    field->setParent(row);
    field->setMaximumWidth(260);
    layout->addWidget(field, 1);
    layout->addStretch(0);
    return row;
}

} // namespace

// A checkable button flips its state before it emits clicked, so a listener gets the new state.
// Without focus, a click here leaves the keyboard in the text field being edited.
PaperBandSwitch::PaperBandSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PaperBandSwitch::sizeHint() const
{
    return {26, 15};
}

// At 26 by 15 the track is 25 by 14, inset half a pixel so its edge stays inside the widget, and
// the knob is 14 - 3 = 11 wide. That leaves 1.5 around it: its left edge stands at 0.5 + 1.5 = 2
// when off and at 25.5 - 1.5 - 11 = 13 when on.
void PaperBandSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? Theme::accent() : Theme::colour(Theme::Colour::stroke, this));
    painter.drawRoundedRect(track, radius, radius);
    const double knob = track.height() - 3;
    const double x = isChecked() ? track.right() - 1.5 - knob : track.left() + 1.5;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}

// Builds every field once, for a band with no paper yet; the closing showOpenness therefore keeps
// the fields hidden until setPaper brings a paper.
PaperBand::PaperBand(ProjectStore& store, Kind kind, QSet<QString>& openBands, QWidget* parent)
    : QWidget(parent), m_store(store), m_kind(kind), m_openBands(openBands)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(9, 6, 9, 6);
    stack->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setMinimumHeight(20);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    const QString symbol =
        m_kind == Kind::head ? u"rectangle.topthird.inset.filled"_qs : u"rectangle.bottomthird.inset.filled"_qs;
    auto* symbolLabel = Theme::label(Symbol::glyph(symbol), Theme::Font::note, Theme::Colour::inkSecondary, m_header);
    symbolLabel->setProperty("systemImage", symbol);
    symbolLabel->setFixedWidth(15);
    symbolLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(symbolLabel);
    row->addWidget(Theme::label(title(), Theme::Font::strong, Theme::Colour::ink, m_header));
    row->addWidget(Theme::label(u"on every page"_qs, Theme::Font::note, Theme::Colour::inkTertiary, m_header));
    row->addStretch(1);
    row->addSpacing(6);
    m_on = new PaperBandSwitch(m_header);
    // Listens to clicked, which setChecked does not emit, so setPaper can show a paper's state
    // without writing it back.
    connect(m_on, &QAbstractButton::clicked, this, [this](bool on) { write(u"isOn"_qs, on); });
    row->addWidget(m_on);
    QFont chevronFont = Theme::font(Theme::Font::note);
    chevronFont.setPointSizeF(9);
    chevronFont.setWeight(QFont::DemiBold);
    m_chevron = Theme::label(QString(), chevronFont, Theme::colour(Theme::Colour::inkTertiary, this), m_header);
    row->addWidget(m_chevron);
    // Clicks on the header's labels reach the header and fold the card. The switch takes its own
    // clicks, so using it does not fold anything.
    m_header->installEventFilter(this);
    stack->addWidget(m_header);

    m_fields = new QWidget(this);
    // The layout has to be in place before the build methods run, as they fetch it from m_fields.
    // Its left margin of 22 is the symbol's 15 plus the row's spacing of 7, which lines the fields
    // up under the title.
    auto* fields = new QVBoxLayout(m_fields);
    fields->setContentsMargins(22, 6, 0, 0);
    fields->setSpacing(5);
    if (m_kind == Kind::head)
        buildHeadFields(m_fields);
    else
        buildFootFields(m_fields);
    stack->addWidget(m_fields);
    showOpenness();
}

PaperBandKind PaperBand::band() const
{
    return m_kind == Kind::head ? PaperBandKind::head : PaperBandKind::foot;
}

// Without a paper there is nothing to address, so the edit is dropped.
void PaperBand::write(const QString& key, const PropertyValue& value)
{
    if (m_paper) m_store.setPaperBandProperty(m_paper, band(), key, value);
}

// An unknown key, or no paper, gives a default value, which lines turns into an empty list.
PropertyValue PaperBand::read(const QString& key) const
{
    const auto* row = PropertyTable::find(PaperBandProperties::rows(band()), key);
    return row && m_paper ? row->read(*m_paper) : PropertyValue();
}

// The value function runs at each edit, not when the field is built, so one that reads the paper
// works on the lines as they are at that moment.
InspectorTextField* PaperBand::bandField(const QString& placeholder, std::function<PropertyValue(const QString&)> value,
                                         const QString& key)
{
    auto* field = new InspectorTextField(placeholder, false, m_fields);
    connect(field, &InspectorTextField::textEdited, this,
            [this, key, value = std::move(value)](const QString& text) { write(key, value(text)); });
    return field;
}

InspectorTextField* PaperBand::bandField(const QString& placeholder, const QString& key)
{
    return bandField(placeholder, [](const QString& text) -> PropertyValue { return text; }, key);
}

void PaperBand::buildHeadFields(QWidget* fields)
{
    auto* stack = static_cast<QVBoxLayout*>(fields->layout());
    m_name = bandField(u"name"_qs, u"name"_qs);
    m_line = bandField(u"line"_qs, u"line"_qs);
    m_logo = bandField(u"logo"_qs, u"logo"_qs);
    stack->addWidget(bandFieldRow(u"Name"_qs, m_name, fields));
    stack->addWidget(bandFieldRow(u"Line"_qs, m_line, fields));
    stack->addWidget(bandFieldRow(u"Logo"_qs, m_logo, fields));
    for (qsizetype i = 0; i < contactLinesShown; ++i) {
        const QString caption = i == 0 ? u"Contact"_qs : QString();
        // The five fields share the one key "contact"; each replaces its own line i in the whole
        // list, so the other lines are written back as they were.
        auto* field = bandField(
            caption.toLower(),
            [this, i](const QString& text) -> PropertyValue { return withLine(lines(u"contact"_qs), i, text); },
            u"contact"_qs);
        m_contact.append(field);
        stack->addWidget(bandFieldRow(caption, field, fields));
    }
}

void PaperBand::buildFootFields(QWidget* fields)
{
    auto* stack = static_cast<QVBoxLayout*>(fields->layout());
    auto* columns = new QWidget(fields);
    auto* columnsRow = new QHBoxLayout(columns);
    columnsRow->setContentsMargins(0, 0, 0, 0);
    columnsRow->setSpacing(8);
    for (qsizetype c = 0; c < footColumnsShown; ++c) {
        auto* column = new QWidget(columns);
        auto* lines = new QVBoxLayout(column);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        for (qsizetype l = 0; l < footLinesShown; ++l) {
            // Each column has a key of its own, "columns.0" to "columns.2", while the prompt
            // counts from one and stands only on a column's first line.
            const QString key = u"columns."_qs + QString::number(c);
            // The layout named lines hides the method of that name here, hence the explicit this.
            auto* field = bandField(
                l == 0 ? u"column "_qs + QString::number(c + 1) : QString(),
                [this, key, l](const QString& text) -> PropertyValue { return withLine(this->lines(key), l, text); }, key);
            field->setParent(column);
            lines->addWidget(field);
            // The order of appending is what footField counts on: three lines of the first column,
            // then three of the second, and so on.
            m_footLines.append(field);
        }
        columnsRow->addWidget(column, 1, Qt::AlignTop);
    }
    stack->addWidget(columns);

    m_pageNumber =
        new InspectorToggle(u"Page number on the right"_qs, [this](bool on) { write(u"showsPageNumber"_qs, on); }, fields);
    stack->addWidget(m_pageNumber, 0, Qt::AlignLeft);

    auto* stampRow = new QWidget(fields);
    auto* stampLine = new QHBoxLayout(stampRow);
    stampLine->setContentsMargins(0, 0, 0, 0);
    stampLine->setSpacing(8);
    stampLine->addWidget(Theme::label(u"Stamp"_qs, Theme::Font::note, Theme::Colour::inkSecondary, stampRow));
    // The stamp and the fold marks are written with the foot band's keys, though setPaper reads
    // them from the paper itself and not from its foot.
    m_stamp = bandField(u"DRAFT"_qs, u"stamp"_qs);
    m_stamp->setParent(stampRow);
    m_stamp->setFixedWidth(140);
    stampLine->addWidget(m_stamp);
    m_marks = new InspectorToggle(u"Fold marks"_qs, [this](bool on) { write(u"showsMarks"_qs, on); }, stampRow);
    stampLine->addWidget(m_marks);
    stampLine->addStretch(1);
    stack->addWidget(stampRow);
}

InspectorTextField* PaperBand::footField(qsizetype column, qsizetype line) const
{
    if (column < 0 || column >= footColumnsShown || line < 0 || line >= footLinesShown) return nullptr;
    return m_footLines.value(column * footLinesShown + line);
}

QString PaperBand::title() const
{
    return m_kind == Kind::head ? u"Head band"_qs : u"Foot band"_qs;
}

bool PaperBand::isOpen() const
{
    return m_openBands.contains(title());
}

// Only the shared set and this card change; another card on the same set follows when it next runs
// showOpenness.
void PaperBand::toggle()
{
    if (isOpen())
        m_openBands.remove(title());
    else
        m_openBands.insert(title());
    showOpenness();
}

// The chevron tells whether the card is open, but the fields also need the band to be on. An open
// card of a band that is off therefore shows a downward chevron and no fields. The state comes
// from the paper and not from the switch.
void PaperBand::showOpenness()
{
    const bool open = isOpen();
    m_chevron->setText(Symbol::glyph(open ? u"chevron.down"_qs : u"chevron.right"_qs));
    m_chevron->setProperty("systemImage", open ? u"chevron.down"_qs : u"chevron.right"_qs);
    const bool on = m_paper && (m_kind == Kind::head ? m_paper->head.isOn : m_paper->foot.isOn);
    m_fields->setVisible(open && on);
}

// A null paper hides the fields and leaves their old contents in place. Lines the paper does not
// have come out of value() as empty strings, so fields left over from a longer list are cleared.
void PaperBand::setPaper(KelvasterPaperPtr paper)
{
    m_paper = std::move(paper);
    if (m_paper) {
        if (m_kind == Kind::head) {
            const PaperHead& head = m_paper->head;
            m_on->setChecked(head.isOn);
            m_name->setText(head.name);
            m_line->setText(head.line);
            m_logo->setText(head.logo);
            for (qsizetype i = 0; i < m_contact.size(); ++i)
                m_contact[i]->setText(head.contact.value(i));
        } else {
            const PaperFoot& foot = m_paper->foot;
            m_on->setChecked(foot.isOn);
            for (qsizetype c = 0; c < footColumnsShown; ++c)
                for (qsizetype l = 0; l < footLinesShown; ++l)
                    footField(c, l)->setText(foot.columns.value(c).value(l));
            m_pageNumber->setOn(foot.showsPageNumber);
            m_stamp->setText(m_paper->stamp);
            m_marks->setOn(m_paper->showsMarks);
        }
    }
    showOpenness();
}

QStringList PaperBand::lines(const QString& key) const
{
    const PropertyValue value = read(key);
    const auto* list = std::get_if<QStringList>(&value);
    return list ? *list : QStringList();
}

QStringList PaperBand::withLine(QStringList lines, qsizetype index, const QString& text)
{
    return PaperBandProperties::withLine(std::move(lines), index, text);
}

QList<QStringList> PaperBand::withFootLine(QList<QStringList> columns, qsizetype column, qsizetype line,
                                           const QString& text)
{
    if (column < 0 || line < 0) return columns;
    while (columns.size() <= column)
        columns.append(QStringList());
    // Taken only after the columns have grown, since growing may move them in memory.
    QStringList& lines = columns[column];
    while (lines.size() <= line)
        lines.append(QString());
    lines[line] = text;
    for (QStringList& each : columns)
        each = PaperBandProperties::trimmedLines(each);
    return columns;
}

// Returning true ends the click here, so it does not travel on to the card and the widgets around
// it.
bool PaperBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The half-pixel inset centres the one-point line on the pixels at the edge, so it is drawn sharp
// and not cut off.
void PaperBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Theme::colour(Theme::Colour::field, this));
    painter.setPen(QPen(Theme::colour(Theme::Colour::hairline, this), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace kv
