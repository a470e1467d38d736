/*
 * Shows one block of a paper as a card: a header with a summary and, while the block is selected,
 * the editor for its kind. The constructor builds the editor once and collects refreshers; refresh
 * later runs them to copy the block's values into the controls, so a new card needs a refresh
 * before it shows its state. Edits go the other way, through write to the store, addressed by the
 * block's id and a property key. A repetition also holds cards for its children, which refresh
 * creates, keeps, reorders and drops to match the block, handing down the same chips and
 * selection.
 */
#include "designer/papers/PaperBlockCard.h"

#include "core/models/papers/PaperBlockList.h"
#include "ai/PaperFactory.h"
#include "core/authoring/PaperProperties.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/papers/PaperEditorTexts.h"
#include "store/ProjectStore.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// The captions' column: 60 points, or as wide as its longest caption ("Net from") needs, so that
// none is cut at its front in a narrow pane.
int paperCaptionWidth()
{
    // Measured once, at the first call, and kept for the rest of the run. The 4 is slack around
    // the text: a caption 61 wide makes the column 65, while one of 50 gives 54 and the 60 stands.
    static const int width = [] {
        const QFontMetrics note(Theme::font(Theme::Font::note));
        int widest = 60;
        for (const QString& caption : {u"Net from"_qs, u"Rows of"_qs, u"Where"_qs, u"Lines"_qs, u"Label"_qs})
            widest = std::max(widest, note.horizontalAdvance(caption) + 4);
        return widest;
    }();
    return width;
}

// A caption in the captions' column, text at its trailing edge, then the control.
QWidget* paperCaptioned(const QString& caption, QWidget* control, QWidget* parent)
{
    // The caption sits at the top, so beside a control of several lines it stays level with the
    // first. Because each row uses the same caption width, the controls start at one common edge.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = Theme::label(caption, Theme::Font::note, Theme::Colour::inkSecondary, row);
    label->setFixedWidth(paperCaptionWidth());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label, 0, Qt::AlignTop);
    control->setParent(row);
    layout->addWidget(control, 1);
    return row;
}

// Controls side by side, centred on one line.
QWidget* paperControlRow(const QList<QWidget*>& controls)
{
    // Made without a parent; the callers pass the row on to paperCaptioned, which gives it one.
    // The closing stretch keeps the controls together at the leading edge.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QWidget* control : controls) {
        control->setParent(row);
        layout->addWidget(control, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    return row;
}

// A connecting word between controls: "in", "at", "is".
QLabel* paperWord(const QString& word)
{
    // Has no parent until whereLine puts it into its row.
    return Theme::label(word, Theme::Font::note, Theme::Colour::inkTertiary, nullptr);
}

} // namespace

// The block must not be null, since its kind picks the symbol, the title and the editor right
// here. The header's buttons, the editor and the child cards get their proper visibility only in
// refresh.
PaperBlockCard::PaperBlockCard(ProjectStore& store, KelvasterPaperPtr paper, PaperBlockPtr block,
                               PaperSelection& selection, QWidget* parent)
    : QFrame(parent), m_store(store), m_paper(std::move(paper)), m_block(std::move(block)),
      m_selection(selection)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(9, 6, 9, 6);
    stack->setSpacing(0);

    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    header->setMinimumHeight(20);
    const QString symbol = PaperEditorTexts::symbolOf(m_block->kind);
    m_symbol = Theme::label(Symbol::glyph(symbol), Theme::Font::note, Theme::Colour::ink, header);
    m_symbol->setProperty("systemImage", symbol);
    Theme::setInk(m_symbol, Theme::accent());
    m_symbol->setFixedWidth(15);
    m_symbol->setAlignment(Qt::AlignCenter);
    m_title = Theme::label(titleOf(m_block->kind), Theme::Font::strong, Theme::Colour::ink, header);
    // The summary gives way in a narrow column (beside a trial's PDF), whole in its tooltip.
    m_summary = new ElidedLabel(QString(), Theme::font(Theme::Font::note),
                                Theme::colour(Theme::Colour::inkTertiary, header), header);
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_up = new ChromeButton(QString(), u"chevron.up"_qs, false, [this] { move(-1); }, header);
    m_down = new ChromeButton(QString(), u"chevron.down"_qs, false, [this] { move(1); }, header);
    m_delete = new ChromeButton(QString(), u"trash"_qs, false, [this] { remove(); }, header);
    row->addWidget(m_symbol);
    row->addWidget(m_title);
    row->addWidget(m_summary, 1);
    row->addSpacing(6);
    row->addWidget(m_up);
    row->addWidget(m_down);
    row->addWidget(m_delete);
    stack->addWidget(header);
    // Says why the block prints nothing where it stands (a table row beside other blocks).
    m_silent = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkSecondary, this);
    m_silent->setObjectName(u"printsNothing"_qs);
    m_silent->setWordWrap(true);
    // The 22 on the left is the symbol's 15 plus the row's spacing of 7, so the message, the
    // editor and the child cards begin under the title.
    m_silent->setContentsMargins(22, 0, 2, 2);
    Theme::setInk(m_silent, QColor(0xC2, 0x6A, 0x00));
    m_silent->hide();
    stack->addWidget(m_silent);

    // Has to exist before m_fields and buildEditor, which both use it as the parent of their
    // controls.
    m_editor = new QWidget(this);
    m_editorLayout = new QVBoxLayout(m_editor);
    m_editorLayout->setContentsMargins(22, 2, 2, 3);
    m_editorLayout->setSpacing(5);
    stack->addWidget(m_editor);
    // The project and the block are fetched through functions, so the fields ask for them whenever
    // they need them and hold on to no project that has since been replaced.
    m_fields.emplace(
        PropertyFields::over<PaperBlock>(
            PaperBlockProperties::rows(), [this] { return m_store.project().get(); },
            [this] { return m_block.get(); }),
        [this](const QString& key, const PropertyValue& value) { write(key, value); }, m_editor);
    // Added before buildEditor adds its own, so the table-driven fields are brought up to date
    // ahead of the controls built by hand.
    m_editorRefreshers.append([this](const QList<PaperChipGroup>&) { m_fields->show(); });
    buildEditor();

    // Only a repetition gets a box for children; refresh takes a null m_childLayout to mean that
    // there are no child cards to look after.
    if (m_block->kind == PaperBlockKind::repeatRows) {
        m_childBox = new QWidget(this);
        m_childLayout = new QVBoxLayout(m_childBox);
        m_childLayout->setContentsMargins(22, 5, 0, 0);
        m_childLayout->setSpacing(5);
        // Stands in for the child cards while the repetition holds nothing.
        m_nothingInside = Theme::label(u"Nothing inside yet — add a table row."_qs, Theme::Font::note,
                                       Theme::Colour::inkTertiary, m_childBox);
        // Starts at place 0 of the layout. Cards are inserted at places 0, 1 and so on, which
        // pushes this line behind them.
        m_childLayout->addWidget(m_nothingInside);
        stack->addWidget(m_childBox);
    }
}

// With nothing selected the optional is empty and equals no id, so no card counts as selected.
bool PaperBlockCard::isSelected() const
{
    return m_selection.block == m_block->id;
}

// The single way from the card's controls to the store for a property; moving and removing the
// block have store calls of their own.
bool PaperBlockCard::write(const QString& key, const PropertyValue& value)
{
    return m_store.setPaperBlockProperty(m_paper, m_block->id, key, value);
}

// A key without a row in the property table gives a default value instead of failing.
PropertyValue PaperBlockCard::read(const QString& key) const
{
    const auto* row = PropertyTable::find(PaperBlockProperties::rows(), key);
    return row ? row->read(*m_block) : PropertyValue();
}

// A value that is not text reads as an empty string, so a caller can test for "nothing chosen"
// with isEmpty alone.
QString PaperBlockCard::readText(const QString& key) const
{
    const PropertyValue value = read(key);
    const auto* text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

// Builds a field for text mixed with chips. The block stores such runs as a list of strings, so
// runsValue encodes them on the way out and runsFrom decodes them on the way back.
PaperRunsField* PaperBlockCard::runsField(const QString& placeholder, const QString& key)
{
    // Marks the key as laid out by hand; otherwise the loop at the end of buildEditor could add a
    // second field for it.
    m_handBound.insert(key);
    auto* runs = new PaperRunsField(
        placeholder,
        [this, key](const QList<PaperRun>& changed) { write(key, PaperBlockProperties::runsValue(changed)); },
        m_editor);
    m_editorRefreshers.append([this, runs, key](const QList<PaperChipGroup>& chips) {
        runs->setChips(chips);
        const PropertyValue value = read(key);
        const auto* list = std::get_if<QStringList>(&value);
        // Both a value that is no list and a list that cannot be decoded end as an empty field.
        runs->setRuns(PaperBlockProperties::runsFrom(list ? *list : QStringList()).value_or(QList<PaperRun>()));
    });
    return runs;
}

InspectorMenu* PaperBlockCard::choicePicker(const QString& key)
{
    // The choices are read at every refresh, so the menu follows tables and columns added, renamed
    // or removed; a name none bears shows as "—" and stays stored.
    InspectorMenu* menu = m_fields->menu(key);
    m_menus.append(menu);
    return menu;
}

InspectorToggle* PaperBlockCard::flagToggle(const QString& key)
{
    return m_fields->toggle(key);
}

void PaperBlockCard::fillColumnMenu(InspectorMenu* menu, const QString& table, const QString& emptyTitle,
                                    const QString& selection) const
{
    // The first entry has an empty key and stands for "no column". For a table with the columns
    // Qty and Price the menu has three entries; for an empty or unknown table name only this one
    // is left.
    QList<InspectorMenu::Item> items{{QString(), emptyTitle, {}, {}}};
    const auto& tables = m_store.project()->schema.tables;
    const auto found = std::find_if(tables.begin(), tables.end(),
                                    [&](const DatabaseTable& candidate) { return candidate.name == table; });
    if (!table.isEmpty() && found != tables.end())
        for (const DatabaseColumn& column : found->columns)
            items.append({column.name, column.name, {}, {}});
    // The entries go in before the selection, so the selection is set against the new table's
    // columns.
    menu->setItems(items, u"—"_qs);
    menu->setSelection(selection);
}

// Edits a table row's columns, one group of controls for each. Adding, changing and removing all
// work alike: copy the block's list, change the copy and write it back whole. The controls are not
// touched by an edit itself; the refresher below fits them to the block's list.
QWidget* PaperBlockCard::columnsEditor()
{
    m_handBound.insert(u"columns"_qs);
    auto* editor = new QWidget(m_editor);
    auto* stack = new QVBoxLayout(editor);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto* rows = new QWidget(editor);
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(4);
    stack->addWidget(rows);
    stack->addWidget(new ChromeButton(u"Another column"_qs, u"plus"_qs, false, [this] {
        PaperColumn added;
        added.width = 0.2;
        QList<PaperColumn> columns = m_block->columns;
        columns.append(added);
        write(u"columns"_qs, PaperBlockProperties::columnsValue(columns));
    }), 0, Qt::AlignLeft);

    // The controls of one column that the refresher has to reach again, and the row widget that
    // holds them.
    struct ColumnRowViews
    {
        QWidget* row;
        InspectorTextField* heading;
        InspectorMenu* column;
        InspectorToggle* trailing;
    };
    // Shared, because the refresher is stored and called again and again and has to find the rows
    // it made the time before.
    auto views = std::make_shared<QList<ColumnRowViews>>();
    // An edit addresses its row's position; a position the list no longer has is left alone.
    const auto write = [this](qsizetype index, const std::function<void(QList<PaperColumn>&)>& change) {
        // A row can outlast its column until the next refresh, so its position is checked at the
        // time of the edit.
        if (index >= m_block->columns.size()) return;
        QList<PaperColumn> columns = m_block->columns;
        change(columns);
        this->write(u"columns"_qs, PaperBlockProperties::columnsValue(columns));
    };
    m_editorRefreshers.append([this, rows, rowsLayout, views, write](const QList<PaperChipGroup>&) {
        while (views->size() < m_block->columns.size()) {
            // The row keeps this position for life. That holds because rows are added and dropped
            // only at the end of the list.
            const qsizetype index = views->size();
            // Two lines a column: the heading it prints, then the column it reads and whether it
            // stands at the right. On one line, a card beside a trial's pages cut the menu to "Qua…"
            // and "right" to its box.
            auto* row = new QWidget(rows);
            auto* lines = new QVBoxLayout(row);
            lines->setContentsMargins(0, 0, 0, 2);
            lines->setSpacing(3);
            auto* line = new QHBoxLayout;
            line->setSpacing(6);
            auto* below = new QHBoxLayout;
            below->setSpacing(6);
            lines->addLayout(line);
            lines->addLayout(below);
            auto* heading = new InspectorTextField(u"Heading"_qs, false, row);
            heading->setMaximumWidth(220);
            connect(heading, &InspectorTextField::textEdited, this, [write, index](const QString& text) {
                write(index, [&](QList<PaperColumn>& columns) { columns[index].heading = text; });
            });
            auto* column = new InspectorMenu(
                {}, u"—"_qs,
                [write, index](const QString& key) {
                    write(index, [&](QList<PaperColumn>& columns) { columns[index].column = key; });
                },
                row);
            // Listed beside the menus made by choicePicker, and taken out again when the row goes.
            m_menus.append(column);
            auto* trailing = new InspectorToggle(
                u"right"_qs,
                [write, index](bool on) { write(index, [&](QList<PaperColumn>& columns) { columns[index].isTrailing = on; }); },
                row);
            auto* remove = new QToolButton(row);
            remove->setText(Symbol::glyph(u"minus.circle"_qs));
            remove->setProperty("systemImage", u"minus.circle"_qs);
            remove->setAutoRaise(true);
            // Removes the column from the block, not this row from the editor; the refresher then
            // decides which row goes.
            connect(remove, &QToolButton::clicked, this, [write, index] {
                write(index, [&](QList<PaperColumn>& columns) { columns.removeAt(index); });
            });
            trailing->setMinimumWidth(trailing->sizeHint().width());
            line->addWidget(heading, 1);
            line->addWidget(remove);
            below->addWidget(column);
            below->addWidget(trailing);
            below->addStretch(1);
            rowsLayout->addWidget(row);
            views->append({row, heading, column, trailing});
        }
        // Always the last rows go, whichever column was removed. With columns A, B and C, removing
        // A leaves two: the third row is dropped and the first two are filled again with B and C.
        while (views->size() > m_block->columns.size()) {
            const ColumnRowViews gone = views->takeLast();
            // Taken out before the row is deleted, so m_menus keeps no entry for a menu that is
            // gone.
            m_menus.removeOne(gone.column);
            // Hidden at once but deleted later, since the click that led here may have come from a
            // button inside this very row.
            gone.row->hide();
            gone.row->deleteLater();
        }
        // The columns on offer are those of the repetition directly around the block, or of the
        // paper's own table when there is none. A repetition with no table chosen still counts:
        // its empty name leaves just the "—" entry.
        const QString source = enclosingTable(m_paper->blocks, m_block->id).value_or(m_paper->tableName);
        // Rows and columns are equal in number by now, so one index serves both lists. Every row
        // is filled again, because a removal shifts the contents of all those after it.
        for (qsizetype i = 0; i < views->size(); ++i) {
            const PaperColumn& entry = m_block->columns[i];
            (*views)[i].heading->setText(entry.heading);
            fillColumnMenu((*views)[i].column, source, u"—"_qs, entry.column);
            (*views)[i].trailing->setOn(entry.isTrailing);
        }
    });
    return editor;
}

// The filter shared by repetitions, sums and taxes: a column, the word "is" and the value to
// compare with.
QWidget* PaperBlockCard::whereLine()
{
    auto* filter = choicePicker(u"keyColumn"_qs);
    auto* is = paperWord(u"is"_qs);
    auto* value = runsField(u"value"_qs, u"keyValue"_qs);
    auto* row = new QWidget(m_editor);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The casts give both entries one type, which the list in braces needs. The value is added
    // separately since it alone takes the spare width.
    for (QWidget* part : {static_cast<QWidget*>(filter), static_cast<QWidget*>(is)}) {
        part->setParent(row);
        layout->addWidget(part, 0, Qt::AlignVCenter);
    }
    value->setParent(row);
    layout->addWidget(value, 1, Qt::AlignVCenter);
    // The value stays stored while every row is chosen, and comes back with a column.
    m_editorRefreshers.append([this, is, value](const QList<PaperChipGroup>&) {
        // An empty key column means no filter, so the word and the value would have nothing to
        // refer to and are hidden.
        const bool filtered = !readText(u"keyColumn"_qs).isEmpty();
        is->setVisible(filtered);
        value->setVisible(filtered);
    });
    return row;
}

void PaperBlockCard::buildPictureEditor()
{
    m_sourceMenu = choicePicker(u"source"_qs);
    m_editorLayout->addWidget(paperCaptioned(m_fields->label(u"source"_qs), paperControlRow({m_sourceMenu}), m_editor));

    // Bound by hand because the caption and the prompt of this field change with the picture's
    // source, which a field from the table would not do by itself.
    m_handBound.insert(u"imageName"_qs);
    m_pictureName = new InspectorTextField(QString(), false);
    m_pictureName->setMaximumWidth(240);
    // A code's text follows its content: the table's row for the name says so.
    connect(m_pictureName, &InspectorTextField::textEdited, this,
            [this](const QString& text) { write(u"imageName"_qs, text); });
    // The field grows to its widest and no further; the rest of the line stays empty.
    auto* nameBox = new QWidget(m_editor);
    auto* nameLine = new QHBoxLayout(nameBox);
    nameLine->setContentsMargins(0, 0, 0, 0);
    m_pictureName->setParent(nameBox);
    nameLine->addWidget(m_pictureName, 1);
    nameLine->addStretch(0);
    // The caption starts out empty; the refresher below sets it.
    QWidget* nameRow = paperCaptioned(QString(), nameBox, m_editor);
    // paperCaptioned returns only the row, so its caption is looked up here. Just the row's direct
    // children are searched, where the caption is the one label; the name field lies deeper,
    // inside nameBox.
    m_pictureCaption = nameRow->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    m_editorLayout->addWidget(nameRow);

    m_editorLayout->addWidget(paperCaptioned(
        m_fields->label(u"imageWidth"_qs),
        m_fields->slider(u"imageWidth"_qs, &PaperEditorTexts::widthReadout, &m_widthSlider, &m_widthReadout),
        m_editor));

    m_editorRefreshers.append([this](const QList<PaperChipGroup>&) {
        // The name keeps its text when the source changes; only its caption and prompt follow.
        const QString word = PaperEditorTexts::pictureNameWord(m_block->source);
        m_pictureCaption->setText(word);
        m_pictureName->edit()->setPlaceholderText(word);
        m_pictureName->setText(readText(u"imageName"_qs));
    });
}

void PaperBlockCard::buildSpacerEditor()
{
    m_editorLayout->addWidget(paperCaptioned(
        m_fields->label(u"height"_qs),
        m_fields->slider(u"height"_qs, &PaperEditorTexts::heightReadout, &m_heightSlider, &m_heightReadout),
        m_editor));
    m_editorLayout->addWidget(flagToggle(u"hasRule"_qs), 0, Qt::AlignLeft);
}

// Finds the table of the repetition that has the block as a direct child, searching depth first.
// If a repetition over Orders holds one over Items, and that one holds the block, the outer one
// does not match and the search inside it returns Items. A block outside any repetition, or an id
// not found, gives nullopt.
std::optional<QString> PaperBlockCard::enclosingTable(const QList<PaperBlockPtr>& blocks, const QUuid& id)
{
    for (const PaperBlockPtr& block : blocks) {
        if (block->kind == PaperBlockKind::repeatRows &&
            std::any_of(block->children.begin(), block->children.end(),
                        [&](const PaperBlockPtr& child) { return child->id == id; }))
            return block->table;
        if (auto found = enclosingTable(block->children, id)) return found;
    }
    return std::nullopt;
}

// Searches at any depth, so the toggles in the column rows are included. Those of child cards are
// not, as these live in m_childBox beside the editor.
QList<InspectorToggle*> PaperBlockCard::toggles() const
{
    return m_editor->findChildren<InspectorToggle*>();
}

// Lays out the controls for the block's kind, once for the life of the card. They start without
// the block's values; each one that shows a value is filled by a refresher or by m_fields.
void PaperBlockCard::buildEditor()
{
    PaperBlock& block = *m_block;
    // A one-line field whose label from the property table serves as caption and as prompt.
    const auto textField = [&](const QString& key) {
        auto* edit = m_fields->text(key);
        edit->setMaximumWidth(200);
        edit->edit()->setPlaceholderText(m_fields->label(key));
        m_editorLayout->addWidget(paperCaptioned(m_fields->label(key), edit, m_editor));
    };
    switch (block.kind) {
    case PaperBlockKind::heading:
    case PaperBlockKind::paragraph:
        m_editorLayout->addWidget(paperCaptioned(
u"Text"_qs, runsField(u"text"_qs, u"text"_qs), m_editor));
        break;
    case PaperBlockKind::valueLine:
        textField(u"label"_qs);
        m_editorLayout->addWidget(paperCaptioned(
u"Value"_qs, runsField(u"value"_qs, u"value"_qs), m_editor));
        break;
    case PaperBlockKind::address: {
        // The lines get an editor of their own below, so the closing loop must leave this key
        // alone.
        m_handBound.insert(u"lines"_qs);
        // One row per line, a runs field and its remove button; the lines grow by the button under
        // them, and every line, the only one included, can go.
        auto* lines = new QWidget(m_editor);
        auto* linesLayout = new QVBoxLayout(lines);
        linesLayout->setContentsMargins(0, 0, 0, 0);
        linesLayout->setSpacing(4);
        struct LineRow
        {
            QWidget* row;
            PaperRunsField* field;
        };
        // Shared for the same reason as the column rows: the stored refresher has to meet its
        // earlier rows again.
        auto rows = std::make_shared<QList<LineRow>>();
        // A change of one line writes the lines as they then are; a line the block no longer has
        // is left alone.
        const auto writeLines = [this](const std::function<void(QList<QList<PaperRun>>&)>& change) {
            // Works on a copy and writes the complete list, so the block itself changes only
            // through the store.
            QList<QList<PaperRun>> lines = m_block->lines;
            change(lines);
            write(u"lines"_qs, PaperBlockProperties::linesValue(lines));
        };
        // Adds an empty line to the block. The row for it appears when the next refresh finds more
        // lines than rows.
        auto* add = new ChromeButton(u"Another line"_qs, u"plus"_qs, false, [writeLines] {
            writeLines([](QList<QList<PaperRun>>& lines) { lines.append(QList<PaperRun>{}); });
        });
        m_editorRefreshers.append([this, lines, linesLayout, rows, writeLines](const QList<PaperChipGroup>& chips) {
            while (rows->size() < m_block->lines.size()) {
                // Fixed for this row, whose field and button always speak for the line at this
                // position, whatever text it holds by then.
                const qsizetype index = rows->size();
                auto* row = new QWidget(lines);
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(6);
                auto* field = new PaperRunsField(
                    u"line"_qs,
                    [this, index, writeLines](const QList<PaperRun>& changed) {
                        // Checked at the time of the edit, since the line may have gone while its
                        // row was still there.
                        if (index >= m_block->lines.size()) return;
                        writeLines([&](QList<QList<PaperRun>>& all) { all[index] = changed; });
                    },
                    row);
                auto* remove = new QToolButton(row);
                remove->setObjectName(u"removeLine"_qs);
                remove->setText(Symbol::glyph(u"minus.circle"_qs));
                remove->setProperty("systemImage", u"minus.circle"_qs);
                remove->setAutoRaise(true);
                connect(remove, &QToolButton::clicked, this, [this, index, writeLines] {
                    if (index >= m_block->lines.size()) return;
                    writeLines([&](QList<QList<PaperRun>>& all) { all.removeAt(index); });
                });
                line->addWidget(field, 1);
                line->addWidget(remove, 0, Qt::AlignVCenter);
                linesLayout->addWidget(row);
                rows->append({row, field});
            }
            // A row may go from its own remove button's click: it leaves once the click is over.
            while (rows->size() > m_block->lines.size()) {
                QWidget* gone = rows->takeLast().row;
                gone->hide();
                gone->deleteLater();
            }
            // Every field is filled again by position: after the first of three lines is removed,
            // rows 0 and 1 take over the texts that stood in rows 1 and 2.
            for (qsizetype i = 0; i < rows->size(); ++i) {
                (*rows)[i].field->setChips(chips);
                (*rows)[i].field->setRuns(m_block->lines[i]);
            }
        });
        m_editorLayout->addWidget(paperCaptioned(u"Lines"_qs, lines, m_editor));
        m_editorLayout->addWidget(paperCaptioned(QString(), add, m_editor));
        break;
    }
    case PaperBlockKind::repeatRows: {
        m_editorLayout->addWidget(paperCaptioned(
            u"Rows of"_qs, choicePicker(u"table"_qs), m_editor));
        m_editorLayout->addWidget(paperCaptioned(u"Where"_qs, whereLine(), m_editor));
        auto* explanation = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, m_editor);
        explanation->setWordWrap(true);
        // Which sentence applies depends on what is inside, and that can change while the card
        // stays, so it is chosen at every refresh.
        m_editorRefreshers.append([this, explanation](const QList<PaperChipGroup>&) {
            explanation->setText(m_block->drawsAsTable()
                                     ? u"One table row inside, so it draws as a table with headings and a carry-over."_qs
                                     : u"Whatever is inside is repeated once for every row."_qs);
        });
        m_editorLayout->addWidget(explanation);
        break;
    }
    case PaperBlockKind::sum: {
        // The label comes first, then what is tallied, the table it is taken from and the filter.
        // The column menu can stand above the table menu that decides its entries, because the
        // choices are read again at each refresh.
        textField(u"label"_qs);
        auto* tally = choicePicker(u"tally"_qs);
        // Two lines, so that each menu keeps the room its choice needs beside a trial's pages.
        m_editorLayout->addWidget(
            paperCaptioned(u"Of"_qs, paperControlRow({tally, choicePicker(u"column"_qs)}), m_editor));
        m_editorLayout->addWidget(paperCaptioned(u"In"_qs, paperControlRow({choicePicker(u"table"_qs)}), m_editor));
        m_editorLayout->addWidget(paperCaptioned(u"Where"_qs, whereLine(), m_editor));
        m_editorLayout->addWidget(flagToggle(u"isEmphasised"_qs), 0, Qt::AlignLeft);
        break;
    }
    case PaperBlockKind::tax: {
        // Net amount and rate are two columns, both picked by menu, so each row of the table can
        // bring a rate of its own.
        textField(u"label"_qs);
        m_editorLayout->addWidget(
            paperCaptioned(u"Net from"_qs, paperControlRow({choicePicker(u"column"_qs)}), m_editor));
        m_editorLayout->addWidget(
            paperCaptioned(u"At"_qs, paperControlRow({choicePicker(u"rateColumn"_qs)}), m_editor));
        m_editorLayout->addWidget(paperCaptioned(u"In"_qs, paperControlRow({choicePicker(u"table"_qs)}), m_editor));
        m_editorLayout->addWidget(paperCaptioned(u"Where"_qs, whereLine(), m_editor));
        auto* note = Theme::label(
            u"Mixed rates on one sheet are listed one under the other, and the last line is the gross."_qs,
            Theme::Font::note, Theme::Colour::inkTertiary, m_editor);
        note->setWordWrap(true);
        m_editorLayout->addWidget(note);
        break;
    }
    case PaperBlockKind::image:
        buildPictureEditor();
        break;
    case PaperBlockKind::spacer:
        buildSpacerEditor();
        break;
    case PaperBlockKind::tableRow:
        // The columns take the editor's full width, without a caption beside them.
        m_editorLayout->addWidget(columnsEditor());
        break;
    case PaperBlockKind::pageBreak:
        m_editorLayout->addWidget(Theme::label(u"Everything after this starts on a new sheet."_qs,
                                               Theme::Font::note, Theme::Colour::inkTertiary, m_editor));
        break;
    }
    // A property the kind's editor does not lay out itself gets the field its row asks for, under
    // the row's label: a new property of a block needs its row, not a change here.
    for (const PaperBlockProperty& row : PaperBlockProperties::rows()) {
        // Has to come after the switch, when the keys with a control are known: those made through
        // m_fields answer to binds, the others are in m_handBound. For an address, "lines" is in
        // m_handBound and is passed over here. A new editor built by hand must add its key there
        // too, or its property may appear twice.
        if (!PaperBlockProperties::offered(block, row.key) || m_fields->binds(row.key) || m_handBound.contains(row.key))
            continue;
        // A row for which no field is made gives null and is left out, caption included.
        if (QWidget* field = m_fields->field(row.key))
            m_editorLayout->addWidget(paperCaptioned(row.label, field, m_editor));
    }
}

// Runs the refreshers in the order they were added, the one for m_fields first.
void PaperBlockCard::refreshEditor(const QList<PaperChipGroup>& chips)
{
    for (const auto& refresh : m_editorRefreshers)
        refresh(chips);
}

// Brings the whole card in line with the block, then does the same for its child cards. It is the
// one place that shows or hides the editor and the header's buttons.
void PaperBlockCard::refresh(const QList<PaperChipGroup>& chips)
{
    const bool selected = isSelected();
    m_summary->setFullText(PaperEditorTexts::summary(*m_block));
    // The reason depends on where the block stands and not on the block alone, so the paper's full
    // list is passed along.
    const auto silent = whyNothingPrints(*m_block, m_paper->blocks);
    m_silent->setText(silent.value_or(QString()));
    m_silent->setVisible(silent.has_value());
    m_up->setVisible(selected);
    m_down->setVisible(selected);
    m_delete->setVisible(selected);
    m_editor->setVisible(selected);
    // A closed editor is left as it was. Nobody sees its old values, because the refresh that
    // opens it also fills it.
    if (selected) refreshEditor(chips);
    if (m_childLayout) {
        // The child cards follow the children: a card whose block is still there is kept.
        QList<PaperBlockCard*> cards;
        // Cards are matched by the block object itself and not by its id, so a block replaced by
        // another object gets a new card. New cards are complete only after the refresh call
        // further down.
        for (const auto& child : m_block->children) {
            auto found = std::find_if(m_children.begin(), m_children.end(),
                                      [&](PaperBlockCard* card) { return card->block() == child; });
            PaperBlockCard* card = found != m_children.end()
                                       ? *found
                                       : new PaperBlockCard(m_store, m_paper, child, m_selection, m_childBox);
            cards.append(card);
        }
        for (PaperBlockCard* card : m_children)
            if (!cards.contains(card)) {
                // Hidden now and deleted later: the removal may have started with the delete
                // button on this same card, whose click has to finish first.
                card->hide();
                card->deleteLater();
            }
        // Children in their places are left where they are: a keystroke moves no card.
        bool inPlace = true;
        // A dropped card keeps its place in the layout until it is deleted. If the first of three
        // goes, the other two are still at places 1 and 2, which counts as out of place.
        for (qsizetype i = 0; i < cards.size() && inPlace; ++i)
            inPlace = m_childLayout->indexOf(cards[i]) == int(i);
        for (qsizetype i = 0; i < cards.size(); ++i) {
            if (!inPlace) {
                // Once anything is out of place, every card is taken out and put back at its
                // index. Working from the front, this leaves the cards at 0, 1, 2 and so on, with
                // dropped cards and the empty message behind them.
                m_childLayout->removeWidget(cards[i]);
                m_childLayout->insertWidget(int(i), cards[i]);
            }
            cards[i]->refresh(chips);
        }
        // Replaces the old list only now, after it has served to find the cards to keep and those
        // to drop.
        m_children = cards;
        m_nothingInside->setVisible(cards.isEmpty());
    }
    // The outline is painted from the selection, so a repaint is asked for only when that has
    // changed since the last refresh.
    if (m_outlineSelected != selected) {
        m_outlineSelected = selected;
        update();
    }
}

// Covers the runs fields of this card's own editor, the lines of an address included, but none
// from child cards.
QList<PaperRunsField*> PaperBlockCard::runsFields() const
{
    return m_editor->findChildren<PaperRunsField*>();
}

// Selecting a card replaces the former selection, and choosing the selected one again clears it.
// The callback may be unset. Buttons and editor do not change here; they follow at the next
// refresh.
void PaperBlockCard::toggleSelection()
{
    m_selection.block = isSelected() ? std::nullopt : std::optional<QUuid>(m_block->id);
    if (m_selection.changed) m_selection.changed();
}

// Minus one is a step up and one a step down; the card itself moves only when a refresh finds the
// new order.
void PaperBlockCard::move(qint64 offset)
{
    m_store.movePaperBlock(m_paper, m_block->id, offset);
}

void PaperBlockCard::remove()
{
    m_store.removePaperBlock(m_paper, m_block->id);
}

// The accent outline marks the selected card; the half-pixel inset keeps the one-point line sharp
// and inside the widget.
void PaperBlockCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Theme::colour(Theme::Colour::panel, this));
    painter.setPen(QPen(isSelected() ? Theme::accent() : Theme::colour(Theme::Colour::hairline, this), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// Letting go outside the card cancels the click. Accepting the event matters for nested cards:
// otherwise it would travel on to the repetition around this one and toggle that card as well.
void PaperBlockCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        toggleSelection();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

// Offers the same three actions as the header's buttons, but also on a card that is not selected,
// where those are hidden. The call to exec returns once the menu has closed, so the menu can live
// on the stack.
void PaperBlockCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(u"Move Up"_qs), &QAction::triggered, this, [this] { move(-1); });
    connect(menu.addAction(u"Move Down"_qs), &QAction::triggered, this, [this] { move(1); });
    menu.addSeparator();
    connect(menu.addAction(u"Delete"_qs), &QAction::triggered, this, [this] { remove(); });
    menu.exec(event->globalPos());
}

} // namespace kv
