#pragma once

// The left column of the designer window: five rows that open the project's app sheet and side
// windows, then the screens in their named groups. Screens are chosen, made, duplicated, grouped,
// made the start screen and deleted here; groups are collapsed, renamed, reordered and removed.
// A dragged screen carries its id, so of two screens with one name the dragged one moves.

#include "store/ProjectStore.h"

#include <QSet>
#include <QWidget>

#include <optional>

class QMimeData;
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

    // Rebuilds the column from the store.
    void rebuild();

private:
    void addProjectRows(QVBoxLayout* column);
    void addGroup(QVBoxLayout* column, const QString& name, const QList<KScreenPtr>& screens);
    QWidget* screenRow(const KScreenPtr& screen, bool inGroup);
    QWidget* groupHeader(const QString& name, qsizetype count);
    QWidget* dropStrip(const QString& folder, const QString& hint);

    ProjectStore& m_store;
    std::optional<QString> m_renaming;
    std::optional<QString> m_dropTarget;
    std::optional<QString> m_clickToggled; // the group the last click on a header opened or closed
    QSet<QString> m_collapsed;
    QWidget* m_list = nullptr;
};

} // namespace kv
