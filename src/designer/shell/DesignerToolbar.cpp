#include "designer/shell/DesignerToolbar.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/shell/RunMenu.h"
#include "platform/AppDataFolders.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace kv {

QString DesignerToolbar::remoteHelp()
{
    // The folder the remote control watches on this machine, the home folder written "~".
    QString folder = QDir::toNativeSeparators(AppDataFolders::path(AppDataFolders::Folder::remote));
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (folder.startsWith(home + QDir::separator())) folder = u"~"_qs + folder.mid(home.size());
    return u"Kelvaster can be driven from a script: drop a JSON command into "_qs + folder +
           u"/in and read the answer from out. Nothing else uses it — it is how the app is tested."_qs;
}

QString DesignerToolbar::problemsHeadline(qsizetype count)
{
    return QString::number(count) + u" thing"_qs + (count == 1 ? QString() : u"s"_qs) +
           u" to clear up before this can be exported"_qs;
}

void DesignerToolbar::listProblems(ActivityLog& log, const QList<ExportProblem>& problems)
{
    log.add(ActivityLog::Kind::failure, problemsHeadline(problems.size()));
    for (const auto& problem : problems.mid(0, 20))
        log.add(ActivityLog::Kind::failure, problem.location + u": "_qs + problem.reason);
}

DesignerToolbar::DesignerToolbar(ProjectStore& store, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_store(store), m_hooks(std::move(hooks)),
      m_checkTimer(m_hooks.makeTimer ? m_hooks.makeTimer() : SingleShotTimer::system())
{
    setObjectName(u"toolbar"_qs);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    row->addStretch(1);

    auto* undo = new ChromeButton(
        QString(), u"arrow.uturn.backward"_qs, false, [this] { m_store.undo(); }, this);
    undo->setObjectName(u"undo"_qs);
    undo->setToolTip(u"Undo"_qs);
    auto* redo = new ChromeButton(
        QString(), u"arrow.uturn.forward"_qs, false, [this] { m_store.redo(); }, this);
    redo->setObjectName(u"redo"_qs);
    redo->setToolTip(u"Redo"_qs);
    row->addWidget(undo);
    row->addWidget(redo);

    m_unsaved = new QWidget(this);
    m_unsaved->setObjectName(u"unsaved"_qs);
    m_unsaved->setToolTip(u"This project has changes that are not on disk. Ctrl+S saves it."_qs);
    auto* unsavedRow = new QHBoxLayout(m_unsaved);
    unsavedRow->setContentsMargins(0, 0, 0, 0);
    unsavedRow->setSpacing(4);
    unsavedRow->addWidget(Theme::label(u"●"_qs, Theme::font(Theme::Font::tag), Theme::accent(), m_unsaved));
    unsavedRow->addWidget(
        Theme::label(u"Unsaved"_qs, Theme::font(Theme::Font::body), Theme::accent(), m_unsaved));
    row->addWidget(m_unsaved);
    // The marks that come and go keep their room, so the controls beside them stay where they are.
    const auto keepRoom = [](QWidget* mark) {
        QSizePolicy policy = mark->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        mark->setSizePolicy(policy);
    };
    keepRoom(m_unsaved);

    m_remote = new QWidget(this);
    m_remote->setObjectName(u"remote"_qs);
    m_remote->setToolTip(remoteHelp());
    auto* remoteRow = new QHBoxLayout(m_remote);
    remoteRow->setContentsMargins(0, 0, 0, 0);
    remoteRow->setSpacing(3);
    remoteRow->addWidget(Theme::label(Symbol::glyph(u"antenna.radiowaves.left.and.right"_qs),
                                      Theme::font(Theme::Font::smallCode),
                                      Theme::colour(Theme::Colour::inkTertiary, this), m_remote));
    remoteRow->addWidget(Theme::label(u"Remote"_qs, Theme::font(Theme::Font::smallCode),
                                      Theme::colour(Theme::Colour::inkTertiary, this), m_remote));
    row->addWidget(m_remote);

    m_runMenu = new RunMenu(m_store, this);
    row->addWidget(m_runMenu);

    m_problemsButton = new QPushButton(this);
    m_problemsButton->setObjectName(u"problems"_qs);
    m_problemsButton->setFlat(true);
    m_problemsButton->setToolTip(u"Things that would stop an export. Click to list them in the Console."_qs);
    connect(m_problemsButton, &QPushButton::clicked, this,
            [this] {
                checkProblems();
                listProblems(m_store.log(), m_problems);
            });
    // Room for a count of two figures; a larger count widens it.
    m_problemsButton->setText(Symbol::glyph(u"exclamationmark.triangle.fill"_qs) + u" 99"_qs);
    m_problemsButton->setMinimumWidth(m_problemsButton->sizeHint().width());
    keepRoom(m_problemsButton);
    row->addWidget(m_problemsButton);

    auto* find = new ChromeButton(
        QString(), u"magnifyingglass"_qs, false, [this] { m_store.setIsFinding(!m_store.isFinding()); },
        this);
    find->setObjectName(u"find"_qs);
    find->setToolTip(u"Go to an object by name"_qs);
    auto* findShortcut = new QShortcut(QKeySequence(u"Ctrl+F"_qs), this);
    findShortcut->setContext(Qt::WindowShortcut);
    connect(findShortcut, &QShortcut::activated, find, &ChromeButton::click);
    row->addWidget(find);

    auto* open = new ChromeButton(
        u"Open"_qs, u"folder"_qs, false, [this] { m_store.showOpenPanel(); }, this);
    open->setObjectName(u"open"_qs);
    row->addWidget(open);
    auto* save = new ChromeButton(
        saveTitle(), u"arrow.down.to.line"_qs, false, [this] { m_store.save(); }, this);
    save->setObjectName(u"save"_qs);
    // "Save…" turns into "Save" once the project has a folder: the row does not move for it.
    save->setTitlesInTurn({u"Save…"_qs, u"Save"_qs});
    row->addWidget(save);
    auto* exporting = new ChromeButton(
        u"Export"_qs, u"square.and.arrow.up"_qs, false,
        [this] {
            if (m_hooks.exportProject) m_hooks.exportProject();
        },
        this);
    exporting->setObjectName(u"export"_qs);
    exporting->setToolTip(u"Write a SwiftUI app you can open in Xcode and keep"_qs);
    row->addWidget(exporting);
    for (ChromeButton* titled : {open, save, exporting})
        m_titled.append({titled, titled->title(), titled->toolTip()});

    for (auto signal : {&ProjectStore::undoCountChanged, &ProjectStore::redoCountChanged,
                        &ProjectStore::hasUnsavedChangesChanged, &ProjectStore::documentURLChanged,
                        &ProjectStore::revisionChanged, &ProjectStore::projectChanged})
        connect(&m_store, signal, this, &DesignerToolbar::refresh);
    // The checks on the project as opened wait like any change: the window comes up without them
    // and the badge shows once they have run. Until then it keeps its room, hidden.
    m_problemsButton->hide();
    refresh();
}

void DesignerToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitRow();
}

QString DesignerToolbar::saveTitle() const
{
    return m_store.documentURL() ? u"Save"_qs : u"Save…"_qs;
}

QString DesignerToolbar::titleOf(const Titled& titled) const
{
    // The save button's word follows the project's folder, not the word it was made with.
    return titled.button->objectName() == u"save"_qs ? saveTitle() : titled.title;
}

void DesignerToolbar::fitRow()
{
    m_symbolsAlone = false;
    for (const Titled& titled : std::as_const(m_titled)) {
        titled.button->setTitle(titleOf(titled));
        titled.button->setToolTip(titled.help);
    }
    layout()->invalidate();
    if (layout()->minimumSize().width() <= width()) return;
    m_symbolsAlone = true;
    for (const Titled& titled : std::as_const(m_titled)) {
        titled.button->setTitle(QString());
        const QString word = titleOf(titled).remove(u'…');
        titled.button->setToolTip(titled.help.isEmpty() ? word : word + u" — "_qs + titled.help);
    }
}

ChromeButton* DesignerToolbar::button(const QString& name) const
{
    return findChild<ChromeButton*>(name);
}

void DesignerToolbar::refresh()
{
    button(u"undo"_qs)->setEnabled(m_store.undoCount() >= 1);
    button(u"redo"_qs)->setEnabled(m_store.redoCount() >= 1);
    m_unsaved->setVisible(m_store.hasUnsavedChanges());
    m_remote->setVisible(m_hooks.remoteIsRunning && m_hooks.remoteIsRunning());
    // Where the row shows symbols alone, the save button's word is in its tooltip.
    if (m_symbolsAlone)
        button(u"save"_qs)->setToolTip(saveTitle().remove(u'…'));
    else
        button(u"save"_qs)->setTitle(saveTitle());
    // The checks wait until the changes stop for a moment and then run once on the project as it
    // stands, so a key typed, a command of many marks or a paste never waits for them (a change
    // of the project's structure checks it whole). Each change restarts the wait.
    if (!problemsAreCurrent()) m_checkTimer->start(checkPauseMilliseconds, [this] { checkProblems(); });
}

bool DesignerToolbar::problemsAreCurrent() const
{
    return m_problemsRevision == m_store.revision() && m_problemsProject == m_store.project().get();
}

void DesignerToolbar::checkProblems()
{
    m_checkTimer->stop();
    if (!problemsAreCurrent()) {
        m_problemsRevision = m_store.revision();
        m_problemsProject = m_store.project().get();
        // The store keeps the checks between revisions and runs again only what the edits since
        // the last run may have changed.
        m_problems = m_store.currentProblems();
    }
    m_problemsButton->setVisible(!m_problems.isEmpty());
    m_problemsButton->setText(Symbol::glyph(u"exclamationmark.triangle.fill"_qs) + u' ' +
                              QString::number(m_problems.size()));
}

} // namespace kv
