#pragma once

// Arranging the selection from the inspector: the order buttons of a form field and of a bar item,
// and the panel that stands for several selected objects with the moves, the duplicate and the
// delete that act on all of them.

#include <QWidget>

namespace kv {

class ChromeButton;
class KelvasterObject;
class ProjectStore;

class SelectionPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit SelectionPanel(ProjectStore& store, QWidget* parent = nullptr);
    // The names of the listed objects, top to bottom.
    QStringList listedNames() const;
    QString countText() const;
    ChromeButton* button(const QString& title) const;

    // Up, down and delete for a field of its screen's form.
    static QWidget* fieldOrderButtons(ProjectStore& store, QWidget* parent);
    // Left, right (bar buttons only) and delete for a bar button, a tab bar or a tab item.
    static QWidget* barItemButtons(ProjectStore& store, const KelvasterObject& object, QWidget* parent);

private:
    QStringList m_names;
    QString m_count;
};

} // namespace kv
