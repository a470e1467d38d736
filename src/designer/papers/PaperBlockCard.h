#pragma once

// One block of a sheet as a card: the kind's symbol and title with a one-line summary; selected,
// the block's editor and buttons that move and delete it. A repetition carries its children's
// cards inside it.

#include "designer/kit/ElidedLabel.h"
#include "designer/kit/PropertyFields.h"
#include "designer/papers/PaperRunsField.h"

#include "core/authoring/PropertyTable.h"
#include "core/models/papers/KelvasterPaper.h"

#include <QFrame>
#include <QSet>
#include <QUuid>

#include <optional>

class QLabel;
class QSlider;
class QVBoxLayout;

namespace kv {

class ChromeButton;
class InspectorMenu;
class InspectorTextField;
class InspectorToggle;
class ProjectStore;

// The one selected block of an editor, shared by all its cards.
struct PaperSelection
{
    std::optional<QUuid> block;
    std::function<void()> changed; // redraws every card
};

class PaperBlockCard final : public QFrame
{
    Q_OBJECT
public:
    PaperBlockCard(ProjectStore& store, KelvasterPaperPtr paper, PaperBlockPtr block,
                   PaperSelection& selection, QWidget* parent = nullptr);

    const PaperBlockPtr& block() const { return m_block; }
    bool isSelected() const;
    // Shows the block, the selection and the placeholder groups as they are now.
    void refresh(const QList<PaperChipGroup>& chips);

    void toggleSelection();
    void move(qint64 offset);
    void remove();

    QLabel* titleLabel() const { return m_title; }
    // The line saying why the block prints nothing where it stands; hidden while it prints.
    QLabel* printsNothingLabel() const { return m_silent; }
    ElidedLabel* summaryLabel() const { return m_summary; }
    ChromeButton* upButton() const { return m_up; }
    ChromeButton* downButton() const { return m_down; }
    ChromeButton* deleteButton() const { return m_delete; }
    QWidget* editor() const { return m_editor; }
    QList<PaperBlockCard*> childCards() const { return m_children; }
    // The runs fields of the editor, in the order they stand.
    QList<PaperRunsField*> runsFields() const;
    // The menus of the editor (tables, columns, tallies), in the order they were made.
    QList<InspectorMenu*> menus() const { return m_menus; }
    QList<InspectorToggle*> toggles() const;
    // Whether the card's editor has a field for the block's property.
    bool bindsProperty(const QString& key) const
    {
        return (m_fields && m_fields->binds(key)) || m_handBound.contains(key);
    }
    // The picture's editor: where it comes from, its name row and its width; none for other kinds.
    InspectorMenu* sourceMenu() const { return m_sourceMenu; }
    QLabel* pictureNameCaption() const { return m_pictureCaption; }
    InspectorTextField* pictureNameField() const { return m_pictureName; }
    QSlider* widthSlider() const { return m_widthSlider; }
    QLabel* widthReadout() const { return m_widthReadout; }
    // The spacer's height; none for other kinds.
    QSlider* heightSlider() const { return m_heightSlider; }
    QLabel* heightReadout() const { return m_heightReadout; }

    // The table of the repetition that holds the block `id` among its own children, innermost
    // first; nothing for a block at the top of the sheet.
    static std::optional<QString> enclosingTable(const QList<PaperBlockPtr>& blocks, const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildEditor();
    void refreshEditor(const QList<PaperChipGroup>& chips);
    // The fields bound to a property of the block by its key: runs, and the kit's fields made from
    // the block's rows (a menu of the row's choices, a check box with the row's caption).
    PaperRunsField* runsField(const QString& placeholder, const QString& key);
    InspectorMenu* choicePicker(const QString& key);
    InspectorToggle* flagToggle(const QString& key);
    // A menu of the columns of the table `table` names, `emptyTitle` for no column.
    void fillColumnMenu(InspectorMenu* menu, const QString& table, const QString& emptyTitle,
                        const QString& selection) const;
    // One row per column of a table row (heading, source column, alignment) and a button that adds one.
    QWidget* columnsEditor();
    // The filter column, and while one is chosen "is" and the value it must hold.
    QWidget* whereLine();
    void buildPictureEditor();
    void buildSpacerEditor();
    // Writes a property of this block through the store: one command, one undo step.
    bool write(const QString& key, const PropertyValue& value);
    // A property of this block as its table reads it; a text property's text (none for another).
    PropertyValue read(const QString& key) const;
    QString readText(const QString& key) const;

    ProjectStore& m_store;
    KelvasterPaperPtr m_paper;
    PaperBlockPtr m_block;
    PaperSelection& m_selection;
    // Whether the outline was last drawn in the selection's colour: the card paints itself again
    // only when that changes, not at every refresh (a key typed into one card refreshes them all).
    std::optional<bool> m_outlineSelected;
    QLabel* m_symbol = nullptr;
    QLabel* m_silent = nullptr;
    QLabel* m_title = nullptr;
    ElidedLabel* m_summary = nullptr;
    ChromeButton* m_up = nullptr;
    ChromeButton* m_down = nullptr;
    ChromeButton* m_delete = nullptr;
    QWidget* m_editor = nullptr;
    QVBoxLayout* m_editorLayout = nullptr;
    QList<std::function<void(const QList<PaperChipGroup>&)>> m_editorRefreshers;
    std::optional<PropertyFields> m_fields;
    // The keys the kind's editor binds with fields of its own (runs, the address lines, the columns).
    QSet<QString> m_handBound;
    QList<InspectorMenu*> m_menus;
    InspectorMenu* m_sourceMenu = nullptr;
    QLabel* m_pictureCaption = nullptr;
    InspectorTextField* m_pictureName = nullptr;
    QSlider* m_widthSlider = nullptr;
    QLabel* m_widthReadout = nullptr;
    QSlider* m_heightSlider = nullptr;
    QLabel* m_heightReadout = nullptr;
    QWidget* m_childBox = nullptr;
    QVBoxLayout* m_childLayout = nullptr;
    QLabel* m_nothingInside = nullptr;
    QList<PaperBlockCard*> m_children;
};

} // namespace kv
