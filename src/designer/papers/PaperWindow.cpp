/*
 * Shows the paper editor for whichever project store currently applies, or a plain message when
 * there is none. Each change in the session registry leads to refresh, which asks store() again
 * and replaces the editor only if the answer differs from the store it was built for. The editor
 * is bound to one store for its whole life, so following another project means building a new one.
 */
#include "designer/papers/PaperWindow.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/EscapeCloses.h"
#include "designer/kit/Theme.h"
#include "designer/papers/PaperEditor.h"
#include "designer/sessions/ProjectSessions.h"
#include "store/ProjectStore.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kv {

QJsonObject PaperWindow::Target::encode() const
{
    return {{u"sessionID"_qs, sessionID.toString(QUuid::WithoutBraces).toUpper()}};
}

// fromString gives a null id for malformed text, so the isNull test covers both bad text and a
// null UUID. Letter case does not matter when reading, so the upper case written by encode comes
// back as the same id.
std::optional<PaperWindow::Target> PaperWindow::Target::decode(const QJsonObject& json)
{
    const QJsonValue value = json.value(u"sessionID"_qs);
    if (!value.isString()) return std::nullopt;
    const QUuid id = QUuid::fromString(value.toString());
    if (id.isNull()) return std::nullopt;
    return Target{id};
}

PaperWindow::PaperWindow(ProjectSessions& sessions, std::optional<Target> target, QWidget* parent)
    : QWidget(parent), m_sessions(sessions), m_target(std::move(target))
{
    setMinimumSize(880, 560);
    resize(defaultSize);
    closeOnEscape(*this);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Theme::colour(Theme::Colour::window, this));
    setPalette(ground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* pages = new QWidget(this);
    column->addWidget(pages, 1);
    m_stack = new QStackedLayout(pages);
    m_noProject = Theme::label(u"No project is open."_qs, Theme::Font::body, Theme::Colour::inkTertiary, this);
    m_noProject->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_noProject);
    ChromeButton::addWindowCloseRow(*column, this);
    // All three signals matter: the target is looked up among the stores, and the fallback front()
    // depends on the front id and on the window order.
    connect(&sessions, &ProjectSessions::storesChanged, this, [this] { refresh(); });
    connect(&sessions, &ProjectSessions::frontIDChanged, this, [this] { refresh(); });
    connect(&sessions, &ProjectSessions::orderChanged, this, [this] { refresh(); });
    refresh();
}

// A target whose session is not registered falls through to the front project, so the window can
// change projects when its own closes, and returns to its own if that session is registered again.
ProjectStore* PaperWindow::store() const
{
    if (m_target)
        if (ProjectStore* own = m_sessions.stores().value(m_target->sessionID)) return own;
    return m_sessions.front();
}

void PaperWindow::refresh()
{
    ProjectStore* chosen = store();
    // While the store stays the same the editor is kept, along with whatever state it holds; only
    // the title and page are set again below.
    if (chosen != m_editorStore) {
        if (m_editor) {
            m_stack->removeWidget(m_editor);
            m_editor->deleteLater();
            m_editor = nullptr;
        }
        m_editorStore = chosen;
        if (chosen) {
            m_editor = new PaperEditor(*chosen, this);
            m_stack->addWidget(m_editor);
            connect(chosen, &QObject::destroyed, this, [this] {
                m_editorStore = nullptr;
                if (m_editor) {
                    m_stack->removeWidget(m_editor);
                    delete m_editor;
                    m_editor = nullptr;
                }
                refresh();
            });
            connect(chosen, &ProjectStore::revisionChanged, this, [this] {
                if (m_editorStore) setWindowTitle(u"Sheets — "_qs + m_editorStore->project()->name);
            });
        }
    }
    // An editor exists here only together with a chosen store, so chosen can be dereferenced
    // without another test.
    if (m_editor) {
        m_stack->setCurrentWidget(m_editor);
        setWindowTitle(u"Sheets — "_qs + chosen->project()->name);
    } else {
        m_stack->setCurrentWidget(m_noProject);
        setWindowTitle(u"Sheets"_qs);
    }
}

} // namespace kv
