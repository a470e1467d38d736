#pragma once

// The two menus the canvas bar carries in preview: the data situation the design is played
// against, and the app events staged on the designed app as a whole.

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/project/DataSituation.h"

#include <QToolButton>

namespace kv {

class ProjectStore;

class PreviewMenus
{
public:
    static QString situationLabel(const ProjectStore& store);
    static bool situationIsHighlighted(const ProjectStore& store);
    static QString situationHelp();
    static QString situationItem(DataSituation situation);
    // Plays the design against another situation: the play starts again and the log says so.
    static void chooseSituation(ProjectStore& store, DataSituation situation);

    static QList<ActionTrigger> appEvents(const ProjectStore& store);
    static bool isWired(const ProjectStore& store, ActionTrigger trigger);
    static bool appIsHighlighted(const ProjectStore& store);
    static QString appHelp();
    static QString appEventItem(const ProjectStore& store, ActionTrigger trigger);
    // Stages the event: into preview first when designing, then the app's handlers run.
    static void stageAppEvent(ProjectStore& store, ActionTrigger trigger);
};

// A borderless menu button of the canvas bar: a symbol and a word, in accent blue or grey.
class BarMenuButton final : public QToolButton
{
    Q_OBJECT
public:
    BarMenuButton(QString symbol, QWidget* parent = nullptr);
    void setLabel(const QString& word, bool highlighted);
    const QString& word() const { return m_word; }
    bool isHighlighted() const { return m_highlighted; }
    // Compact: the symbol alone, the word in the tooltip, where the bar has no room for the word.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    QSize sizeHint() const override;
    // The width the button takes showing the given word, or the symbol alone when compact.
    int widthFor(const QString& word, bool compact) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_word;
    bool m_highlighted = false;
    bool m_compact = false;
};

} // namespace kv
