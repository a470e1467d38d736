/*
 * Lists the app-wide variables of a project and explains what keeping one means and where its
 * value is written. The constructor builds the fixed parts once, including the path chip, and
 * connects the store's signals to refresh(). From then on data runs one way: buttons and rows act
 * on the store, and refresh() reads the project back into the widgets. It rebuilds the rows when
 * the list of ids differs and otherwise updates them in place.
 */
#include "core/models/project/KelvasterProject.h"
#include "designer/sheets/VariablesEditor.h"

#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/DesktopServices.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SheetKit.h"
#include "designer/common/VariableRow.h"
#include "platform/AppDataFolders.h"
#include "preview/PreviewDefaults.h"
#include "store/ProjectStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv {

namespace {

QLabel* variablesBlockLabel(const QString& text, QWidget* parent)
{
    return Theme::label(text, Theme::trackedFont(0.5), Theme::colour(Theme::Colour::inkTertiary, parent), parent);
}

// A small heading over a marked-up text, for the places that need no path or button. The preview
// block is laid out by hand in the constructor because it has both.
QWidget* variablesLabelledBlock(const QString& label, const QString& text, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(3);
    column->addWidget(variablesBlockLabel(label, block));
    column->addWidget(sheets::markupNote(text, Theme::Font::note, Theme::Colour::inkSecondary, block));
    return block;
}

} // namespace

// Keeps the project's order, which refresh() relies on to pair variables with rows by index.
QList<ProjectVariable> VariablesEditor::appVariables(const KelvasterProject& project)
{
    QList<ProjectVariable> result;
    for (const auto& variable : project.variables)
        if (variable.scope.kind == ProjectVariable::Scope::Kind::app) result << variable;
    return result;
}

QString VariablesEditor::previewPreferencesURL()
{
    // The preview on this system keeps what it remembers in one settings file of the designer.
    return AppDataFolders::root() + u"/Preview Defaults.ini"_qs;
}

// Picks the variable whose key the explanation shows: the first remembered one, or else the first
// of all. With a off, b on and c on it is b; with all three off it is a. With no variables the key
// is made from a null name, which nobody sees because refresh() hides the explanation then.
QString VariablesEditor::exampleKey(const KelvasterProject& project)
{
    const auto variables = appVariables(project);
    QString name;
    for (const auto& variable : variables)
        if (variable.isRemembered) {
            name = variable.name;
            break;
        }
    if (name.isNull() && !variables.isEmpty()) name = variables.first().name;
    return PreviewDefaults::variableKey(project.bundleIdentifier, name);
}

// Splits a path into the pieces of the chip, with the home folder shortened to "~". With home
// /home/u, the path /home/u/a/b.ini gives "~", "a", "b.ini".
QStringList VariablesEditor::pathParts(const QString& path)
{
    QString shown = path;
    const QString home = QDir::homePath();
    // The slash after home matters: without it /home/user/b.ini would count as inside /home/u and
    // turn into "~ser/b.ini". A home of "/" is not shortened at all.
    if (!home.isEmpty() && home != u"/"_qs && (shown == home || shown.startsWith(home + u'/')))
        shown = u"~"_qs + shown.mid(home.size());
    QStringList parts;
    // An absolute path starts with a slash, so its split begins with an empty piece; dropping
    // empties also swallows doubled slashes.
    for (const auto& part : shown.split(u'/'))
        if (!part.isEmpty()) parts << part;
    return parts;
}

VariablesEditor::VariablesEditor(ProjectStore& store, std::function<void(const QString&)> reveal, QWidget* parent)
    : QWidget(parent), m_store(store), m_reveal(std::move(reveal))
{
    setObjectName(u"variablesEditor"_qs);
    Theme::paintAsWindow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(0);

    auto* heading = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(Theme::label(u"The app remembers"_qs, Theme::Font::tag, Theme::Colour::ink, this));
    titles->addWidget(sheets::markupNote(u"Values that live until the app stops. Tick **Keep** and one survives a "
                                         u"restart."_qs,
                                         Theme::Font::note, Theme::Colour::inkTertiary, this));
    heading->addLayout(titles, 1);
    // The button changes the store and leaves the list alone; the new row comes with the next
    // refresh().
    m_add = new ChromeButton(u"Add"_qs, u"plus"_qs, true,
                             [this] { m_store.addVariable(ProjectVariable::Scope::app()); }, this);
    heading->addWidget(m_add, 0, Qt::AlignTop);
    column->addLayout(heading);
    column->addSpacing(12);

    m_empty = sheets::note(
        u"Nothing yet. A variable is the app's own note to itself — who is signed in, the customer being worked "
        u"on — and any step can read it back. It is not a setting: a setting is the person's choice and "
        u"belongs on a settings screen. A note that belongs to one screen goes in that screen's Inspector "
        u"instead, where it is deleted with the screen."_qs,
        Theme::Font::note, Theme::Colour::inkTertiary, this);
    column->addWidget(m_empty);

    m_headings = new QWidget(this);
    // Lays the headings out as columns: NAME stretches and the rest are fixed, with empty labels
    // holding the place of two columns that have no heading. The fixed widths add up to 390, the
    // four gaps to 32 and the left margin is 40, so in an editor 720 wide, less its own margins of
    // 36, NAME gets 222.
    auto* headingLine = new QHBoxLayout(m_headings);
    headingLine->setContentsMargins(40, 0, 0, 2);
    headingLine->setSpacing(8);
    headingLine->addWidget(variablesBlockLabel(u"NAME"_qs, m_headings), 1);
    const auto fixed = [this](const QString& text, int width) {
        auto* label = variablesBlockLabel(text, m_headings);
        label->setFixedWidth(width);
        return label;
    };
    headingLine->addWidget(fixed(u"STARTS AT"_qs, 150));
    headingLine->addWidget(fixed(QString(), 140));
    headingLine->addWidget(fixed(u"KEEP"_qs, 74));
    headingLine->addWidget(fixed(QString(), 26));
    column->addWidget(m_headings);

    // The rows have a widget and layout of their own so that refresh() can clear them without
    // touching the headings above or the explanation below.
    m_list = new QWidget(this);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    column->addWidget(m_list);

    m_explanation = new QWidget(this);
    auto* explain = new QVBoxLayout(m_explanation);
    explain->setContentsMargins(0, 16, 0, 0);
    explain->setSpacing(8);
    explain->addWidget(new Hairline(m_explanation));
    const auto heading2 = [this](const QString& text) {
        auto* label = Theme::label(text, Theme::Font::tag, Theme::Colour::ink, m_explanation);
        label->setContentsMargins(0, 4, 0, 0);
        return label;
    };
    explain->addWidget(heading2(u"What Keep does"_qs));
    explain->addWidget(sheets::markupNote(
        u"**Off** — the value starts at *Starts at* every time the app is launched. **On** — the app writes "
        u"the value down whenever a step changes it, and reads it back the next time it starts. Nothing else "
        u"changes: a step reads and writes it the same way either way."_qs,
        Theme::Font::note, Theme::Colour::inkSecondary, m_explanation));
    explain->addWidget(heading2(u"Where it is written"_qs));
    explain->addWidget(sheets::markupNote(
        u"Three different places, because it is written by whatever is *running* the app — never into the "
        u"project. The project only holds the name."_qs,
        Theme::Font::note, Theme::Colour::inkSecondary, m_explanation));

    auto* preview = new QWidget(m_explanation);
    auto* previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(0, 2, 0, 0);
    previewColumn->setSpacing(4);
    previewColumn->addWidget(variablesBlockLabel(u"WHILE YOU PREVIEW HERE"_qs, preview));
    auto* chipLine = new QHBoxLayout;
    chipLine->setSpacing(8);
    m_chip = new QWidget(preview);
    m_chip->setObjectName(u"pathChip"_qs);
    m_chip->setAttribute(Qt::WA_StyledBackground);
    // The selector names the chip by its object name, so the fill and rounding stay on the chip; a
    // bare background rule would pass to the labels inside as well.
    m_chip->setStyleSheet(u"#pathChip { background: "_qs +
                          Theme::colour(Theme::Colour::field, this).name() + u"; border-radius: 6px; }"_qs);
    auto* chipRow = new QHBoxLayout(m_chip);
    chipRow->setContentsMargins(8, 5, 8, 5);
    chipRow->setSpacing(4);
    const QString path = previewPreferencesURL();
    const QStringList parts = pathParts(path);
    // Puts a chevron before each piece but the first, so three pieces get two chevrons. The last
    // piece, the file itself, is in full ink and the folders leading to it are dimmer.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            auto* chevron = Theme::label(Symbol::glyph(u"chevron.right"_qs), Theme::Font::smallCode,
                                         Theme::Colour::inkTertiary, m_chip);
            chevron->setObjectName(u"chevron"_qs);
            chipRow->addWidget(chevron);
        }
        auto* piece = Theme::label(parts[i], Theme::Font::smallCode,
                                   i + 1 == parts.size() ? Theme::Colour::ink : Theme::Colour::inkTertiary, m_chip);
        piece->setObjectName(u"pathPiece"_qs);
        chipRow->addWidget(piece);
    }
    m_chip->setToolTip(path);
    chipLine->addWidget(m_chip);
    m_show = new ChromeButton(u"Show in File Manager"_qs, u"folder"_qs, false, [this] { showInFileManager(); }, preview);
    chipLine->addWidget(m_show);
    chipLine->addStretch(1);
    previewColumn->addLayout(chipLine);
    // Starts empty because the key depends on the project; refresh() fills it in. The text can be
    // selected with the mouse so that the key can be copied.
    m_key = Theme::label(QString(), Theme::Font::smallCode, Theme::Colour::inkTertiary, preview);
    m_key->setObjectName(u"keyLine"_qs);
    m_key->setTextInteractionFlags(Qt::TextSelectableByMouse);
    previewColumn->addWidget(m_key);
    explain->addWidget(preview);

    explain->addWidget(variablesLabelledBlock(
        u"ON THE PHONE"_qs,
        u"Inside the app itself, in its own settings store. Deleting the app takes the values with it; there is "
        u"no file to open from here."_qs,
        m_explanation));
    explain->addWidget(variablesLabelledBlock(
        u"IN THE EXPORTED APP"_qs,
        u"The same, in the app you ship — `UserDefaults`, under the same key. No Kelvaster code goes with it."_qs,
        m_explanation));
    auto* last = sheets::markupNote(
        u"It is **off** for a new variable on purpose: half of what a variable holds is a note for one run — the "
        u"order being built, the row somebody came from — and an app that reopens two days later still mid-order "
        u"behaves differently on your machine than on a fresh one, with nothing on screen to say why. Tick it "
        u"for the half that really is memory: who is signed in, when it last synced."_qs,
        Theme::Font::note, Theme::Colour::inkTertiary, m_explanation);
    last->setContentsMargins(0, 4, 0, 0);
    explain->addWidget(last);
    column->addWidget(m_explanation);
    column->addStretch(1);

    // Both signals lead to the same slot. Should one change raise both, the second run finds the
    // ids unchanged and just updates the rows again.
    for (auto signal : {&ProjectStore::revisionChanged, &ProjectStore::projectChanged})
        connect(&m_store, signal, this, &VariablesEditor::refresh);
    // Fills the widgets for the first time, so it has to come after all of them exist.
    refresh();
}

void VariablesEditor::showInFileManager()
{
    const QString path = previewPreferencesURL();
    // The settings file may not have been written yet; its folder is shown in that case.
    const QString shown = QFileInfo::exists(path) ? path : QFileInfo(path).absolutePath();
    // A callback given by the owner takes the place of the desktop's own file manager.
    if (m_reveal)
        m_reveal(shown);
    else
        SystemDesktopOpener().reveal(shown, {});
}

// Brings the widgets in line with the store. The store must hold a project, since the pointer is
// dereferenced at once.
void VariablesEditor::refresh()
{
    const auto& project = *m_store.project();
    const auto variables = appVariables(project);
    QList<QUuid> ids;
    for (const auto& variable : variables)
        ids << variable.id;
    // The comparison covers order as well as membership: going from a, b to b, a rebuilds, while
    // renaming a keeps its row widget and goes through setVariable(). An empty project on the
    // first run matches the empty id list, and there is nothing to build.
    if (ids != m_rowIDs) {
        // The layout and m_rows are emptied together, as m_rows must hold just the rows now in the
        // list, in the order of the variables.
        sheets::clearLayout(m_listLayout);
        m_rows.clear();
        for (qsizetype i = 0; i < variables.size(); ++i) {
            auto* row = new VariableRow(m_store, variables[i], false, m_list);
            m_rows << row;
            m_listLayout->addWidget(row);
            if (i + 1 < variables.size()) m_listLayout->addWidget(new Hairline(m_list));
        }
        m_rowIDs = ids;
    } else {
        // Equal id lists mean equal length and order, so index i is the same variable in both
        // lists.
        for (qsizetype i = 0; i < variables.size(); ++i)
            m_rows[i]->setVariable(variables[i]);
    }
    // Either the introductory note shows, or the headings, list and explanation do, never both.
    const bool empty = variables.isEmpty();
    m_empty->setVisible(empty);
    m_headings->setVisible(!empty);
    m_list->setVisible(!empty);
    m_explanation->setVisible(!empty);
    m_key->setText(u"Under the key "_qs + exampleKey(project));
}

} // namespace kv
