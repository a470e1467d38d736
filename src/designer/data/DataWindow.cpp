/*
 * Keeps one window showing the data sheet of a project store, or a notice when there is none.
 * Changes in the session registry and the destruction of the shown store lead to follow(), which
 * asks chosenStore() what to show and rebuilds the sheet only when the answer differs. Changes
 * inside the store go to updateTitle() alone. Target turns to JSON and back, checking what it
 * reads.
 */
#include "designer/data/DataWindow.h"

#include "designer/data/DataSheetView.h"
#include "designer/kit/EscapeCloses.h"
#include "designer/kit/Theme.h"
#include "designer/sessions/ProjectSessions.h"
#include "store/ProjectStore.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kv {

QJsonObject DataWindow::Target::encode() const
{
    return QJsonObject{{u"sessionID"_qs, sessionID.toString(QUuid::WithoutBraces).toUpper()}};
}

std::expected<DataWindow::Target, QString> DataWindow::Target::decode(const QJsonObject& object)
{
    const auto found = object.find(u"sessionID"_qs);
    if (found == object.end()) return std::unexpected(u"No value for the key sessionID."_qs);
    if (!found->isString()) return std::unexpected(u"The value of sessionID is not a text."_qs);
    // fromString gives the null UUID for text it cannot parse, so the null check below is what
    // catches a malformed identifier.
    const QUuid id = QUuid::fromString(found->toString());
    if (id.isNull()) return std::unexpected(u"The value of sessionID is not a UUID."_qs);
    return Target{id};
}

size_t qHash(const DataWindow::Target& target, size_t seed)
{
    return qHash(target.sessionID, seed);
}

DataWindow::DataWindow(std::optional<Target> target, ProjectSessions& sessions,
                       std::shared_ptr<CredentialStore> keychain, QWidget* parent)
    : QWidget(parent), m_target(target), m_sessions(sessions), m_keychain(std::move(keychain))
{
    Theme::paintAsWindow(this);
    resize(defaultSize);
    closeOnEscape(*this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_noProject = Theme::label(u"No project is open."_qs, Theme::Font::body, Theme::Colour::inkSecondary, this);
    m_noProject->setAlignment(Qt::AlignCenter);
    m_column->addWidget(m_noProject, 1);
    connect(&m_sessions, &ProjectSessions::storesChanged, this, [this] { follow(); });
    connect(&m_sessions, &ProjectSessions::frontIDChanged, this, [this] { follow(); });
    follow();
}

ProjectStore* DataWindow::chosenStore() const
{
    if (m_target)
        if (auto* store = m_sessions.stores().value(m_target->sessionID)) return store;
    return m_sessions.front();
}

void DataWindow::follow()
{
    ProjectStore* store = chosenStore();
    // Nothing to rebuild. The second test matters after a store is destroyed: m_store, a QPointer,
    // has turned null by itself and so equals a null choice, while the old sheet still stands and
    // must go.
    if (store == m_store.data() && (m_sheet != nullptr) == (store != nullptr)) return updateTitle();
    if (m_sheet) {
        // Deletion waits for the event loop, as the sheet's own code may still be running; it is
        // hidden meanwhile so that it does not show beside its successor.
        m_sheet->deleteLater();
        m_sheet->hide();
        m_sheet = nullptr;
    }
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (store) {
        m_sheet = new DataSheetView(*store, [this] { close(); }, m_keychain, this);
        m_column->addWidget(m_sheet, 1);
        connect(store, &ProjectStore::projectChanged, this, [this] { updateTitle(); });
        connect(store, &ProjectStore::revisionChanged, this, [this] { updateTitle(); });
        connect(store, &QObject::destroyed, this, [this] { follow(); });
    }
    m_noProject->setVisible(!store);
    updateTitle();
}

void DataWindow::updateTitle()
{
    setWindowTitle(m_store ? u"Data — "_qs + m_store->project()->name : u"Data"_qs);
}

} // namespace kv
