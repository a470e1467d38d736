#pragma once

// "What can what": every kind of design object with what it is, the events it fires and the
// steps a flow on it can use, its own steps first and everything else grouped by topic. It reads
// only the catalogues, never a project.

#include "core/models/behaviour/ActionVerb.h"
#include "core/models/objects/ObjectKind.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace kv {

class ClassSheetView final : public QWidget
{
    Q_OBJECT
public:
    // One section of the detail: its heading and its rows (title and detail text).
    struct Section
    {
        QString heading;
        QList<std::pair<QString, QString>> rows;
        // For the last section: the rows under each verb group's heading.
        QList<std::pair<ActionVerbGroup, QList<std::pair<QString, QString>>>> groups;
    };

    explicit ClassSheetView(QWidget* parent = nullptr);

    // The kinds listed for a query, in declaration order.
    static QList<ObjectKind> listedKinds(const QString& query);
    // "4 events · 3 of its own".
    static QString countLine(ObjectKind kind);
    // "KListBox · 12 steps offered here".
    static QString headerLine(ObjectKind kind);
    static QList<Section> sections(ObjectKind kind);

    ObjectKind picked() const { return m_picked; }
    void pick(ObjectKind kind);
    void setQuery(const QString& query);
    QList<ObjectKind> shownKinds() const { return m_shown; }

private:
    void refreshList();
    void refreshDetail();

    ObjectKind m_picked = ObjectKind::listBox;
    QString m_query;
    QList<ObjectKind> m_shown;
    QLineEdit* m_search = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_detail = nullptr;
};

} // namespace kv
