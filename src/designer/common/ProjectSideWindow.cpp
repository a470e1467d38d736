/*
 * Keeps a window showing the content of one project store and swaps that content when the registry
 * of sessions says another store is due. The registry's signals and the end of the shown store
 * lead to follow(), which asks store() for the wanted one and rebuilds just when it differs. The
 * base constructor leaves the first build out, since makeContent() is pure virtual there; the
 * subclass starts it by calling follow(). The target travels as compact JSON and is checked
 * strictly on the way back.
 */
#include "designer/common/ProjectSideWindow.h"
#include "core/models/project/KelvasterProject.h"

#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/EscapeCloses.h"
#include "designer/kit/Theme.h"
#include "designer/sessions/ProjectSessions.h"
#include "store/ProjectStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

namespace kv {

QByteArray SideWindowTarget::toJSON() const
{
    return QJsonDocument(QJsonObject{{u"sessionID"_qs, sessionID.toString(QUuid::WithoutBraces)}})
        .toJson(QJsonDocument::Compact);
}

std::optional<SideWindowTarget> SideWindowTarget::fromJSON(const QByteArray& bytes)
{
    const auto document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) return std::nullopt;
    const auto value = document.object().value(u"sessionID"_qs);
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString();
    // 36 characters is the form without braces that toJSON() writes; the braced form has 38 and is
    // turned away.
    if (text.size() != 36) return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    // A failed parse also yields the null id, so a null id counts only if the text spells it out.
    if (id.isNull() && text != QUuid().toString(QUuid::WithoutBraces)) return std::nullopt;
    return SideWindowTarget{id};
}

size_t qHash(const SideWindowTarget& target, size_t seed)
{
    return qHash(target.sessionID, seed);
}

ProjectSideWindow::ProjectSideWindow(QString name, std::optional<SideWindowTarget> target, ProjectSessions& sessions,
                                     QSize minimum, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_target(target), m_sessions(sessions)
{
    Theme::paintAsWindow(this);
    setMinimumSize(minimum);
    closeOnEscape(*this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_noProject = Theme::label(u"No project is open."_qs, Theme::Font::body, Theme::Colour::inkTertiary, this);
    m_noProject->setAlignment(Qt::AlignCenter);
    m_column->addWidget(m_noProject, 1);
    for (auto signal : {&ProjectSessions::storesChanged, &ProjectSessions::frontIDChanged,
                        &ProjectSessions::orderChanged})
        connect(&m_sessions, signal, this, &ProjectSideWindow::follow);
}

ProjectStore* ProjectSideWindow::store() const
{
    if (m_target)
        if (auto* own = m_sessions.stores().value(m_target->sessionID)) return own;
    return m_sessions.front();
}

void ProjectSideWindow::follow()
{
    ProjectStore* wanted = store();
    // With the right content in place, or with no store wanted and none shown, a registry signal
    // costs just a title refresh and the content keeps its state.
    if (wanted == m_shown.data() && (m_content || !wanted)) {
        refreshTitle();
        return;
    }
    // The destroyed handler below deletes whatever m_content is at that time, so a store left
    // behind must not stay connected: its later end would take the new store's content away.
    if (m_shown) disconnect(m_shown.data(), nullptr, this, nullptr);
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_shown = wanted;
    if (wanted) {
        m_content = makeContent(*wanted);
        m_content->setParent(this);
        // Below "No project is open." and above the close row, when the window has one.
        m_column->insertWidget(m_column->indexOf(m_noProject) + 1, m_content, 1);
        m_content->show();
        for (auto signal : {&ProjectStore::revisionChanged, &ProjectStore::projectChanged})
            connect(wanted, signal, this, &ProjectSideWindow::refreshTitle);
        // A store that goes away takes its content with it.
        connect(wanted, &QObject::destroyed, this, [this] {
            // Deleted at once, not with deleteLater(), so the content does not outlive the store
            // into the next event loop pass.
            if (m_content) {
                m_content->hide();
                delete m_content;
                m_content = nullptr;
            }
            m_shown = nullptr;
            follow();
        });
    }
    m_noProject->setVisible(!wanted);
    refreshTitle();
}

void ProjectSideWindow::addCloseRow()
{
    ChromeButton::addWindowCloseRow(*m_column, this);
}

void ProjectSideWindow::refreshTitle()
{
    setWindowTitle(m_name + u" — "_qs + (m_shown ? m_shown->project()->name : QString()));
}

} // namespace kv
