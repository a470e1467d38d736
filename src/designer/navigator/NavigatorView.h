#pragma once

// The left column of the designer window: five rows that open the project's app sheet and side
// windows, then the screens in their named groups. Screens are chosen, made, duplicated, grouped,
// made the start screen and deleted here; groups are collapsed, renamed, reordered and removed.
// A dragged screen carries its id, so of two screens with one name the dragged one moves.
// Tab reaches the column; Up and Down move the keyboard's mark from row to row, Return or Space
// does what a click on the marked row does, the Menu key (or Shift+F10) opens its menu, and Left
// and Right close and open a group.

#include "store/ProjectStore.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;
class QScrollArea;
class QVBoxLayout;

namespace kv {

class NavigatorView final : public QWidget
{
    Q_OBJECT
public:
    // The type of the drag item that names a screen by its id, beside the plain-text payload.
    static constexpr QStringView screenIDType = u"application/x-kelvaster-screen-id";

    explicit NavigatorView(ProjectStore& store, QWidget* parent = nullptr);

    // "0 modules", "1 module", "12 tables".
    static QString countText(qsizetype count, const QString& word);
    // The detail of the "App" row: the start screen and the number of app events.
    static QString appDetail(const KelvasterProject& project);

    const std::optional<QString>& renaming() const { return m_renaming; }
    void setRenaming(std::optional<QString> name);
    const std::optional<QString>& dropTarget() const { return m_dropTarget; }
    void setDropTarget(const QString& folder, bool hovering);
    const QSet<QString>& collapsed() const { return m_collapsed; }
    void toggleCollapsed(const QString& group);

    // A click on a screen row, "Show", "Duplicate" and "New screen" all end here.
    void showScreen(const KScreenPtr& screen);
    void newScreen();
    void newGroup();
    void makeStartScreen(const KScreenPtr& screen);
    void duplicate(const KScreenPtr& screen);
    // The plain-text item and the id item a screen row's drag carries.
    static QMimeData* dragData(const KScreen& screen);
    // A drop on a target whose folder is `folder`; false when nothing was offered.
    bool dropScreen(const QMimeData* data, const QString& folder);
    // Ends a group's renaming with the typed text (Return or leaving the field).
    void finishRenaming(const QString& group, const QString& typed);

    // Rebuilds the column from the store. Only the rows in sight are made at once; the others
    // hold their place and are made as they are scrolled into sight.
    void rebuild();
    // The row of that object name ("project:Data", "screen:<id>", "group:<name>"), scrolled into
    // sight first when it is out of it; null when the column has no such row.
    QWidget* revealRow(const QString& name);
    // The name of the row the keyboard's mark is on; empty before the column has had the keyboard.
    const QString& keyRow() const { return m_keyRow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A row that holds its place in the column until it comes into sight.
    struct Waiting
    {
        QString name;
        int index = 0; // of its place in the column's layout
        int top = 0;
        int height = 0;
        std::function<QWidget*()> make;
    };

    void addRow(QVBoxLayout* column, QWidget* row);
    void addWhenSeen(QVBoxLayout* column, const QString& name, int height, std::function<QWidget*()> make);
    // Makes the waiting rows that overlap the list's rows [from, to).
    void makeRows(int from, int to);
    // Makes the waiting rows in sight (the viewport, or a screen's height before it has one).
    void fillSight();
    void addProjectRows(QVBoxLayout* column);
    void addGroup(QVBoxLayout* column, const QString& name, const QList<KScreenPtr>& screens);
    QWidget* screenRow(const KScreenPtr& screen, bool inGroup);
    QWidget* groupHeader(const QString& name, qsizetype count);
    QWidget* dropStrip(const QString& folder, const QString& hint);
    // By value: the row may be named by the mark itself, which the call replaces.
    void setKeyRow(QString name);

    ProjectStore& m_store;
    std::optional<QString> m_renaming;
    std::optional<QString> m_dropTarget;
    std::optional<QString> m_clickToggled; // the group the last click on a header opened or closed
    QSet<QString> m_collapsed;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QList<Waiting> m_waiting;
    QStringList m_keyRows; // the rows the keyboard's mark moves over, top to bottom
    QString m_keyRow;
    int m_bottom = 0; // the top of the next row added while rebuilding
};

} // namespace kv
