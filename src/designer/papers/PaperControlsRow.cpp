/*
 * Shows one paper's settings as a wrapping row of controls and starts its printing. Edits and
 * print requests go to the store rather than being written to the paper here. The way back is
 * setPaper, which copies the paper's name, table and look into the controls and repaints the
 * swatches and the density picker, so it has to run again after a change for the row to show it.
 * The swatches are a small painted widget whose drawing, hit test and size all follow from one
 * list of presets and one cell geometry.
 */
#include "designer/papers/PaperControlsRow.h"
#include "ai/PaperFactory.h"
#include "core/authoring/PaperProperties.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/FlowRow.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/papers/PaperEditorTexts.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace kv {

PaperAccentSwatches::PaperAccentSwatches(ProjectStore& store, QWidget* parent)
    : QWidget(parent), m_store(store)
{
    // Every swatch stays whole: the row around it gives way elsewhere.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PaperAccentSwatches::minimumSizeHint() const
{
    return sizeHint();
}

// The list is built on the first call and lives until the program ends, so handing out a reference
// is sound. The entries carry no '#': paintEvent adds it for QColor, and the bare text is what
// gets stored and compared.
const QStringList& PaperAccentSwatches::presets()
{
    static const QStringList accents{u"3D8BFF"_qs, u"0EA5A4"_qs, u"8B5CF6"_qs, u"F97316"_qs,
                                     u"E11D48"_qs, u"16A34A"_qs, u"0284C7"_qs, u"CA8A04"_qs};
    return accents;
}

void PaperAccentSwatches::setPaper(KelvasterPaperPtr paper)
{
    m_paper = std::move(paper);
    if (m_paper)
        setToolTip(usesAccent(m_paper->look)
                       ? u"The accent colour"_qs
                       : PaperEditorTexts::lookTitle(m_paper->look) + u" prints in black only"_qs);
    // Runs for a null paper too, so that the old circles are cleared: paintEvent then draws
    // nothing.
    update();
}

// Each cell is 13 pixels wide with a gap of 4, centred vertically. Index 2 starts at x = 34, and
// at a height of 17 its y is 2. Painting and clicking both use this rectangle, so they cannot
// drift apart.
QRect PaperAccentSwatches::swatchRect(qsizetype index) const
{
    return {int(index) * (13 + 4), (height() - 13) / 2, 13, 13};
}

QSize PaperAccentSwatches::sizeHint() const
{
    // Gaps lie only between swatches, one fewer than there are presets: 8 * 13 + 7 * 4 = 132
    // pixels. The 13 and 4 must match those in swatchRect.
    return {int(presets().size()) * 13 + int(presets().size() - 1) * 4, 17};
}

void PaperAccentSwatches::paintEvent(QPaintEvent*)
{
    if (!m_paper) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(usesAccent(m_paper->look) ? 1.0 : 0.3);
    for (qsizetype i = 0; i < presets().size(); ++i) {
        // The inset is half the width of the 1.5 ring drawn below, so the ring's outer edge stays
        // within the 13 pixel cell.
        const QRectF box = QRectF(swatchRect(i)).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(u'#' + presets()[i]));
        painter.drawEllipse(box);
        // The match is on exact text: an accent outside the presets, or spelt in lower case,
        // leaves no swatch ringed.
        if (m_paper->accent == presets()[i]) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Theme::colour(Theme::Colour::ink, this), 1.5));
            painter.drawEllipse(box);
        }
    }
}

void PaperAccentSwatches::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_paper) return;
    for (qsizetype i = 0; i < presets().size(); ++i) {
        // A release in the gap between two swatches falls through every test and writes nothing.
        if (!swatchRect(i).contains(event->position().toPoint())) continue;
        m_store.setPaperProperty(m_paper, u"accent", presets()[i]);
        return;
    }
}

PaperControlsRow::PaperControlsRow(ProjectStore& store, std::function<void(const QString&)> tried,
                                   QWidget* parent)
    : QWidget(parent), m_store(store), m_tried(std::move(tried))
{
    // The controls keep their sizes and wrap onto a second line when the sheet's column is narrow
    // (beside the PDF of a trial), rather than cutting the last ones off.
    setContentsMargins(12, 8, 12, 8);
    auto* row = new FlowRow(6, this);
    row->setCentred(true);

    m_name = new InspectorCommitField(QString(), [this](const QString& name) {
        if (m_paper) m_store.renamePaper(m_paper, name);
    });
    m_name->setFixedWidth(150);
    row->addWidget(m_name);

    m_table = new InspectorMenu({}, u"—"_qs,
                                [this](const QString& table) { m_store.setPaperProperty(m_paper, u"tableName", table); });
    m_table->setFixedWidth(140);
    row->addWidget(m_table);

    m_look = new QToolButton(this);
    m_look->setAutoRaise(true);
    m_look->setPopupMode(QToolButton::InstantPopup);
    m_look->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_qs);
    auto* looks = new QMenu(m_look);
    // The looks come from the enum's table, so the menu is filled once here; each action captures
    // its own look by value and stores its raw text.
    for (const auto& entry : EnumTable<PaperLook>::rows) {
        const PaperLook look = entry.value;
        connect(looks->addAction(PaperEditorTexts::lookTitle(look) + u" — "_qs +
                                 PaperEditorTexts::lookExplanation(look)),
                &QAction::triggered, this,
                [this, look] { m_store.setPaperProperty(m_paper, u"look", rawText(look)); });
    }
    m_look->setMenu(looks);
    row->addWidget(m_look);

    m_swatches = new PaperAccentSwatches(store, this);
    row->addWidget(m_swatches);

    // The picker's index is used as the numeric value of PaperDensity in both directions, so these
    // labels must stand in the order of the enum's values.
    m_density = new SegmentedPicker(
        {u"tight"_qs, u"normal"_qs, u"airy"_qs},
        [this]() -> std::optional<qsizetype> {
            if (!m_paper) return std::nullopt;
            return qsizetype(m_paper->density);
        },
        [this](qsizetype index) {
            m_store.setPaperProperty(m_paper, u"density", rawText(PaperDensity(index)));
        },
        this);
    row->addWidget(m_density);

    // "Try" and the serial letter stay together on whichever line they land.
    auto* actions = new QWidget(this);
    auto* actionLine = new QHBoxLayout(actions);
    actionLine->setContentsMargins(0, 0, 0, 0);
    actionLine->setSpacing(6);
    m_try = new ChromeButton(
        u"Try"_qs, u"play.fill"_qs, true, [this] { print(false); }, actions);
    m_try->setToolTip(u"Make the PDF from the first sample row and open it"_qs);
    m_serial = new ChromeButton(
        QString(), u"doc.on.doc"_qs, false, [this] { print(true); }, actions);
    m_serial->setToolTip(u"Over every sample row — the serial letter"_qs);
    actionLine->addWidget(m_try);
    actionLine->addWidget(m_serial);
    row->addWidget(actions);
}

void PaperControlsRow::print(bool serial)
{
    if (!m_paper) return;
    // The callback hears of a print only when the store returns a file; a print without one ends
    // silently here.
    if (const auto file = m_store.printPaper(m_paper, serial); file && m_tried) m_tried(*file);
}

void PaperControlsRow::setPaper(KelvasterPaperPtr paper)
{
    m_paper = std::move(paper);
    if (!m_paper) return;
    m_name->setValue(m_paper->name);
    // The name shows whole: its field is as wide as the name (with the Return mark's room), from 150
    // up to twice that; the row wraps its other controls onto the next line where needed.
    m_name->setFixedWidth(std::clamp(m_name->widthShowing(m_paper->name), 150, 300));
    // The choices depend on the project as well as the paper, so they are gathered anew at each
    // call. They go in before the selection is set, so that the table's name is matched against
    // the current items.
    QList<InspectorMenu::Item> items;
    if (const auto* row = PropertyTable::find(PaperProperties::rows(), u"tableName"))
        for (const PropertyChoice& choice : row->choicesFor(*m_store.project(), *m_paper))
            items.append({choice.raw, choice.title, {}, {}});
    m_table->setItems(items, u"—"_qs);
    m_table->setSelection(m_paper->tableName);
    m_look->setText(Symbol::glyph(u"paintpalette"_qs) + u' ' + PaperEditorTexts::lookTitle(m_paper->look));
    m_swatches->setPaper(m_paper);
    // The picker asks for the density through its callback, so a repaint is enough and no value is
    // handed over.
    m_density->update();
}

} // namespace kv
