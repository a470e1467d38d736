#pragma once

// Goes to any design object by part of its name, or to one of its events by the event's title
// ("Tapped", "Save tapped"): the matches list the object (or the event), its kind and its screen;
// Return or a click makes the screen current, selects the object and closes the panel, and an
// event's match opens its flow. Up and Down choose the match Return goes to.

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
        std::optional<ActionTrigger> trigger; // an event of the object, not the object itself
    };
    static constexpr qsizetype shownMatches = 40;

    explicit FindPanel(ProjectStore& store, QWidget* parent = nullptr);

    // The matches of a text in walk order: screens in order, each screen's objects as it lists them;
    // then the events whose title, or the object's name and the title, hold the text.
    static QList<Match> results(const KelvasterProject& project, const QString& text);

    QLineEdit* field() const { return m_field; }
    // The match Return goes to: the first, or the one Up and Down moved to.
    qsizetype current() const { return m_current; }
    void goToFirst();
    void goTo(const Match& match);
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToContent();
    void refresh();
    void setCurrent(qsizetype index);

    ProjectStore& m_store;
    QLineEdit* m_field = nullptr;
    QWidget* m_below = nullptr;
    QList<QWidget*> m_rows;
    qsizetype m_current = 0;
};

} // namespace kv
