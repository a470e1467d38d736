#pragma once

// Goes to any design object by part of its name: the matches list the object, its kind and its
// screen; Return or a click makes the screen current, selects the object and closes the panel.

#include "store/ProjectStore.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace kv {

class FindPanel final : public QWidget
{
    Q_OBJECT
public:
    struct Match
    {
        KScreenPtr screen;
        KelvasterObjectPtr object;
    };
    static constexpr qsizetype shownMatches = 40;

    explicit FindPanel(ProjectStore& store, QWidget* parent = nullptr);

    // The matches of a text in walk order: screens in order, each screen's objects as it lists them.
    static QList<Match> results(const KelvasterProject& project, const QString& text);

    QLineEdit* field() const { return m_field; }
    void goToFirst();
    void goTo(const Match& match);
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToContent();
    void refresh();

    ProjectStore& m_store;
    QLineEdit* m_field = nullptr;
    QWidget* m_below = nullptr;
};

} // namespace kv
