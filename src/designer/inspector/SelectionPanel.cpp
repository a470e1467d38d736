/*
 * Builds the panel for several selected objects, and the small button rows that arrange a single
 * one. The constructor reads the selection once and fills the count, the names and the list from
 * it, so a changed selection needs a new panel. The buttons act on whatever the store has selected
 * at the click, not on the objects listed here. They capture the store by reference, so it must
 * outlive them.
 */
#include "designer/inspector/SelectionPanel.h"

#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/GroupHeader.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>

#include <ranges>

namespace kv {

namespace {

// The buttons arrive without a parent; setParent hands them to the row, which deletes them along
// with itself. They stand from left to right in the order of the list.
QWidget* selectionPanelButtonRow(QList<ChromeButton*> buttons, int spacing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (auto* button : buttons) {
        button->setParent(box);
        row->addWidget(button);
    }
    return box;
}

} // namespace

SelectionPanel::SelectionPanel(ProjectStore& store, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"selectionPanel"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QWidget(this);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(12, 12, 12, 0);
    headRow->setSpacing(8);
    auto* tile = Theme::label(Symbol::glyph(u"square.on.square"_qs), Theme::font(Theme::Font::title),
                              Theme::accent(), head);
    tile->setFixedSize(22, 22);
    tile->setAlignment(Qt::AlignCenter);
    headRow->addWidget(tile);
    auto* words = new QVBoxLayout;
    words->setSpacing(1);
    // Three selected ids give "3 objects". The text is kept so that countText() returns exactly
    // what the label shows.
    m_count = QString::number(store.selectionIDs().size()) + u" objects"_qs;
    words->addWidget(Theme::label(m_count, Theme::font(Theme::Font::title), Theme::accent(), head));
    // The canvas adds and removes with Ctrl held, the key that does it on Linux.
    words->addWidget(Theme::label(u"Ctrl-click to add or remove"_qs, Theme::Font::smallCode,
                                  Theme::Colour::inkTertiary, head));
    headRow->addLayout(words);
    headRow->addStretch(1);
    column->addWidget(head);

    column->addWidget(new GroupHeader(u"Selection"_qs, this));
    for (const auto& object : store.selectedObjects()) {
        auto* line = new QWidget(this);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(12, 1, 12, 1);
        row->setSpacing(6);
        auto* symbol = Theme::label(Symbol::glyph(symbolOf(object->kind())), Theme::Font::smallCode,
                                    Theme::Colour::inkTertiary, line);
        // A fixed width makes all names start at the same place, whatever the glyph: 12 of margin,
        // 14 of symbol and 6 of spacing put them at 32.
        symbol->setFixedWidth(14);
        row->addWidget(symbol);
        row->addWidget(Theme::label(object->name, Theme::Font::body, Theme::Colour::ink, line));
        row->addStretch(1);
        row->addWidget(
            Theme::label(object->kindName(), Theme::Font::smallCode, Theme::Colour::inkTertiary, line));
        column->addWidget(line);
        // Filled in the loop that adds the lines, so the names keep the order shown, and two
        // objects of the same name appear twice.
        m_names.append(object->name);
    }

    column->addWidget(new GroupHeader(u"All Of Them"_qs, this));
    // Two rows of two, so that every button says its whole word at the sidebar's least width.
    for (const auto& pair :
         {std::pair{new ChromeButton(u"Up"_qs, u"arrow.up"_qs, false, [&store] { store.moveSelection(-1); }),
                    new ChromeButton(u"Down"_qs, u"arrow.down"_qs, false, [&store] { store.moveSelection(1); })},
          std::pair{new ChromeButton(u"Duplicate"_qs, u"plus.square.on.square"_qs, false,
                                     [&store] { store.duplicateSelection(); }),
                    new ChromeButton(u"Delete"_qs, u"trash"_qs, false, [&store] { store.deleteSelection(); })}}) {
        // All four buttons exist before the first pass; each pass puts one pair in a row, Up with
        // Down and then Duplicate with Delete.
        auto* actions = selectionPanelButtonRow({pair.first, pair.second}, 5, this);
        // Replaces the helper's zero margins, so the buttons line up with the 12-pixel indent of
        // the lines above.
        actions->layout()->setContentsMargins(12, 4, 12, 0);
        // The cast relies on the helper always using a QHBoxLayout; change both together. The
        // stretch keeps the buttons at the left.
        static_cast<QHBoxLayout*>(actions->layout())->addStretch(1);
        column->addWidget(actions);
    }
    // Takes up the spare height, so the groups stay together at the top.
    column->addStretch(1);
}

QStringList SelectionPanel::listedNames() const
{
    return m_names;
}

QString SelectionPanel::countText() const
{
    return m_count;
}

// Compares the whole title, capitals included, and returns null when no button carries it.
ChromeButton* SelectionPanel::button(const QString& title) const
{
    for (auto* button : findChildren<ChromeButton*>())
        if (button->title() == title) return button;
    return nullptr;
}

// Needs no panel, but the field must be the store's selection when a button is clicked. The
// buttons have no title, only a symbol; -1 moves up and 1 moves down.
QWidget* SelectionPanel::fieldOrderButtons(ProjectStore& store, QWidget* parent)
{
    return selectionPanelButtonRow(
        {
            new ChromeButton(QString(), u"arrow.up"_qs, false, [&store] { store.moveSelection(-1); }),
            new ChromeButton(QString(), u"arrow.down"_qs, false, [&store] { store.moveSelection(1); }),
            new ChromeButton(QString(), u"trash"_qs, false, [&store] { store.deleteSelection(); }),
        },
        2, parent);
}

// The object is read for its kind and not kept; the clicks act on the selection. A bar button gets
// three buttons, any other kind just the delete.
QWidget* SelectionPanel::barItemButtons(ProjectStore& store, const KelvasterObject& object, QWidget* parent)
{
    QList<ChromeButton*> buttons;
    if (object.kind() == ObjectKind::barButton) {
        buttons.append(new ChromeButton(QString(), u"arrow.left"_qs, false,
                                        [&store] { store.moveSelectedBarButton(-1); }));
        buttons.append(new ChromeButton(QString(), u"arrow.right"_qs, false,
                                        [&store] { store.moveSelectedBarButton(1); }));
    }
    buttons.append(new ChromeButton(QString(), u"trash"_qs, false, [&store] { store.deleteSelection(); }));
    return selectionPanelButtonRow(buttons, 2, parent);
}

} // namespace kv
