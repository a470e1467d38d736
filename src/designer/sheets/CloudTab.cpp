/*
 * Builds a settings page whose iCloud switch and container name are bound to the project through
 * shared fields, between blocks of fixed explanation. Edits to the settings and changes of project
 * lead to one refresh, which reloads the fields, decides whether the container is offered and then
 * checks its name. Typing skips that refresh and goes straight to the check, so the message under
 * the field can change before the store holds the new name.
 */
#include "designer/sheets/CloudTab.h"

#include "core/models/project/KelvasterProject.h"

#include "core/authoring/SettingsProperties.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SheetKit.h"
#include "store/ProjectStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kv {

CloudTab::CloudTab(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store), m_fields(store, this)
{
    setObjectName(u"cloudTab"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto* cloud = sheets::addSection(column, u"iCloud"_qs, this);
    cloud->addWidget(sheets::footnote(
        u"A project is a folder, and a folder is on one device. Switch this on and a table can keep its rows in the "
        u"person's own iCloud instead — every device signed in to the same account then sees the same rows, and "
        u"nobody needs an account with us. Only the rows go up. The design — screens, flows, the schema — stays a "
        u"folder that you push, because people change data and a designer changes the app, and a sync that cannot "
        u"tell those apart turns somebody's edit into a lost screen."_qs,
        this));
    m_toggle = m_fields.toggle(u"cloud.isOn"_qs);
    cloud->addWidget(m_fields.labelled(u"cloud.isOn"_qs, m_toggle));
    m_container = m_fields.text(u"cloud.container"_qs, true);
    m_containerRow = m_fields.addLabelled(cloud, u"cloud.container"_qs, m_container);
    // The container's name is checked as it is typed, before it is kept.
    connect(m_container, &InspectorTextField::textEdited, this, [this](const QString& typed) { showProblem(typed); });
    m_note = sheets::footnote(u"Empty means iCloud. plus the app's bundle identifier, which is what Xcode's own default "
                              u"is. It is written into the export's entitlement, so whoever opens it signs with their "
                              u"own team and owns the container."_qs,
                              this);
    cloud->addWidget(m_note);
    // Starts empty; the refresh that ends the constructor gives it its first text and visibility.
    m_problem = sheets::footnote(QString(), this);
    m_problem->setObjectName(u"containerProblem"_qs);
    Theme::setInk(m_problem, QColor(0xFF, 0x95, 0x00));
    cloud->addWidget(m_problem);

    auto* real = sheets::addSection(column, u"Where it is real"_qs, this);
    real->addWidget(sheets::footnote(
        u"The exported app talks to real CloudKit. The canvas and the player do not, and cannot: CloudKit needs an "
        u"entitlement naming a container and a signature from the team that owns it, and the player is signed with "
        u"the team's wildcard profile — a wildcard App ID can hold no more a container than it can hold NFC. So both "
        u"run a staged store instead: rows in memory that page, write and refuse exactly as the real one does, and "
        u"say so. Every flow can be built and driven here, and it is real there."_qs,
        this));
    auto* notBuilt = sheets::addSection(column, u"What is not built"_qs, this);
    notBuilt->addWidget(sheets::footnote(
        u"An offline queue. A write with no network refuses and puts the change back, which is honest and is not the "
        u"same as holding it and sending it later. And this is the person's own iCloud — several people on one "
        u"company's data is a shared database, a different question, and one worth asking on its own rather than "
        u"bolting on."_qs,
        this));
    column->addStretch(1);

    // Edits that leave the settings alone are skipped here, while a change of project below
    // refreshes unconditionally.
    connect(&m_store, &ProjectStore::edited, this, [this](const StoreEdit& edit) {
        if (SettingsFields::touches(edit)) refresh();
    });
    connect(&m_store, &ProjectStore::projectChanged, this, &CloudTab::refresh);
    // Has to come last: it uses the container row, the note and the problem label, which are null
    // until built above.
    refresh();
}

// Needs a project in the store, since the pointer is dereferenced unchecked. The fields are shown
// first because the check at the end reads the container's text back from its field.
void CloudTab::refresh()
{
    const auto& project = *m_store.project();
    m_fields.show();
    // The property table's own row decides this, so the rule for offering a container is not
    // repeated here. The project is passed twice, as the context and as the object that holds the
    // property.
    const bool offered =
        PropertyTable::row(SettingsProperties::rows(), u"cloud.container").isOffered(project, project);
    m_containerRow->setVisible(offered);
    m_note->setVisible(offered);
    if (!offered) m_fields.sayRefusal(u"cloud.container"_qs, std::nullopt);
    // With the bundle identifier com.example.notes, an empty field shows iCloud.com.example.notes.
    m_container->edit()->setPlaceholderText(u"iCloud."_qs + project.bundleIdentifier);
    showProblem(m_container->text());
}

void CloudTab::showProblem(const QString& container)
{
    const auto& project = *m_store.project();
    // A copy, so that the typed name can be checked together with the other cloud settings without
    // writing to the project.
    CloudSettings shown = project.appSettings.cloud;
    shown.container = container;
    const auto problem = shown.containerProblem(project.bundleIdentifier);
    // No problem gives an empty text and a hidden label, so an earlier message does not linger
    // once the name passes.
    m_problem->setText(problem.value_or(QString()));
    m_problem->setVisible(problem.has_value());
}

} // namespace kv
