/*
 * Shows the app's settings in one card per group and lets one setting at a time be open for
 * editing. Fields and buttons write to the store, and its signals bring refresh(). That compares a
 * signature of the groups, their settings and the open one with the last: if it differs, rebuild()
 * makes the widgets anew, and in either case update() then writes the values in place. Rows and
 * callbacks keep a setting's id and look the setting up when they need it.
 */
#include "designer/sheets/PreferencesEditor.h"

#include "analysis/UsageSite.h"
#include "core/authoring/PreferenceProperties.h"
#include "core/values/ColumnType.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/PropertyFields.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SheetKit.h"
#include "store/ProjectStore.h"

#include <algorithm>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kv {

namespace {

// The result points into the project's own list, so use it at once and do not keep it across an
// edit. It is null when the setting has been removed.
const AppPreference* preferencesEditorFind(const KelvasterProject& project, const QUuid& id)
{
    for (const auto& setting : project.preferences)
        if (setting.id == id) return &setting;
    return nullptr;
}

const PreferenceProperty& preferenceRow(QStringView key)
{
    return PropertyTable::row(PreferenceProperties::rows(), key);
}

} // namespace

QString PreferencesEditor::kindLabel(AppPreference::Kind kind)
{
    return rawText(kind);
}

QString PreferencesEditor::kindSymbol(AppPreference::Kind kind)
{
    switch (kind) {
    case AppPreference::Kind::toggle: return u"switch.2"_qs;
    case AppPreference::Kind::text: return u"character.cursor.ibeam"_qs;
    case AppPreference::Kind::number: return u"number"_qs;
    // This case leaves the switch for the return below, which also covers a value outside the
    // enum. Without a default label the compiler can warn about a kind added later.
    case AppPreference::Kind::choice: break;
    }
    return u"chevron.up.chevron.down"_qs;
}

PreferencesEditor::PreferencesEditor(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(u"preferencesEditor"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(sheets::note(u"What the person using the app can change. Any step can read these with a wire, "
                                   u"and a Settings control shows them on a screen."_qs,
                                   Theme::Font::body, Theme::Colour::inkSecondary, this));
    // Holds just what rebuild() replaces; the note above and the buttons below it stay.
    m_groupsBox = new QWidget(this);
    m_groupsLayout = new QVBoxLayout(m_groupsBox);
    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_groupsLayout->setSpacing(16);
    column->addWidget(m_groupsBox);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_addGroup = new ChromeButton(u"Add Group"_qs, u"folder.badge.plus"_qs, false, [this] { addGroup(); }, this);
    buttons->addWidget(m_addGroup);
    // This button is for a project without settings, where there is no group to add to; refresh()
    // hides it as soon as a setting exists, and the groups have buttons of their own.
    m_addSetting = new ChromeButton(u"Add Setting"_qs, u"plus"_qs, true, [this] { addSetting(u"General"_qs); }, this);
    buttons->addWidget(m_addSetting);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    // Any edit may change what the rows show, a usage count too (a wire that reads a setting), and
    // the rows follow it in place: a field being typed into keeps its focus.
    connect(&m_store, &ProjectStore::edited, this, &PreferencesEditor::refresh);
    connect(&m_store, &ProjectStore::projectChanged, this, &PreferencesEditor::refresh);
    refresh();
}

// The pointer goes into m_rows and holds until the next rebuild.
const PreferencesEditor::SettingRow* PreferencesEditor::row(const QUuid& id) const
{
    for (const auto& row : m_rows)
        if (row.id == id) return &row;
    return nullptr;
}

void PreferencesEditor::setEditing(std::optional<QUuid> id)
{
    // The open setting is part of the signature, so opening or closing one that exists makes
    // refresh() rebuild. An id whose setting is removed may stay here: it matches no row, and the
    // setting would show open again if an undo brought it back.
    m_editing = id;
    refresh();
}

void PreferencesEditor::toggleEditing(const QUuid& id)
{
    setEditing(m_editing == id ? std::nullopt : std::optional<QUuid>(id));
}

void PreferencesEditor::addGroup()
{
    const QString group = m_store.addPreferenceGroup();
    // The store returns the group's name, not a setting. The last setting found in that group is
    // opened; if there were none, last stays empty and the open editor would close.
    std::optional<QUuid> last;
    for (const auto& setting : m_store.project()->preferences)
        if (setting.group == group) last = setting.id;
    setEditing(last);
}

void PreferencesEditor::addSetting(const QString& group)
{
    setEditing(m_store.addPreference(group).id);
}

bool PreferencesEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The summary rows carry their setting's id as a property. Toggling can rebuild the list and
    // replace the very row that sent this event, so nothing uses watched afterwards.
    if (event->type() == QEvent::MouseButtonRelease) {
        const QVariant id = watched->property("settingID");
        if (id.isValid()) {
            toggleEditing(id.toUuid());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PreferencesEditor::refresh()
{
    const auto& preferences = m_store.project()->preferences;
    // What decides the widgets: the groups, their settings, the open setting and its kind.
    QString signature;
    for (const auto& [group, settings] : AppPreference::grouped(preferences)) {
        signature += u'\x1e' + group;
        for (const auto& setting : settings) {
            signature += u'\x1f' + setting.id.toString();
            if (m_editing == setting.id) signature += u'*' + QString::number(int(setting.kind));
        }
    }
    // The second test forces a rebuild when just one of the two lists is empty, whatever the
    // signature says.
    if (signature != m_signature || m_groups.isEmpty() != preferences.isEmpty()) {
        m_signature = signature;
        rebuild();
    }
    for (auto& row : m_rows)
        if (const auto* setting = preferencesEditorFind(*m_store.project(), row.id)) update(row, *setting);
    for (auto& group : m_groups) {
        qsizetype count = 0;
        for (const auto& setting : preferences)
            if (setting.group == group.group) ++count;
        group.count->setText(QString::number(count));
    }
    m_addSetting->setVisible(preferences.isEmpty());
}

void PreferencesEditor::rebuild()
{
    sheets::clearLayout(m_groupsLayout);
    // These hold pointers to the widgets just cleared from the layout, so they are emptied along
    // with it.
    m_groups.clear();
    m_rows.clear();
    const auto grouped = AppPreference::grouped(m_store.project()->preferences);
    for (const auto& [group, settings] : grouped) {
        GroupBlock block{group};
        auto* holder = new QWidget(m_groupsBox);
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(10, 7, 10, 7);
        header->setSpacing(6);
        // The callbacks need the stored name the block was built for, not the title shown in the
        // field. A rename changes the signature, so the rebuild gives them the new name.
        const QString old = group;
        block.name = new InspectorCommitField(PreferenceProperties::groupTitle(group), [this, old](const QString& text) {
            m_store.renamePreferenceGroup(old, text);
        }, holder);
        block.name->setFixedWidth(200);
        header->addWidget(block.name);
        block.count = Theme::label(QString(), Theme::Font::smallCode, Theme::Colour::inkTertiary, holder);
        header->addWidget(block.count);
        header->addStretch(1);
        block.add = new ChromeButton(u"Add Setting"_qs, u"plus"_qs, false, [this, old] { addSetting(old); }, holder);
        header->addWidget(block.add);
        stack->addLayout(header);

        auto* card = new QFrame(holder);
        card->setObjectName(u"settingsCard"_qs);
        card->setStyleSheet(u"#settingsCard { background: "_qs + Theme::colour(Theme::Colour::field, this).name() +
                            u"; border: 1px solid rgba(0,0,0,20); border-radius: 5px; }"_qs);
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(0);
        for (qsizetype i = 0; i < settings.size(); ++i) {
            const auto& setting = settings[i];
            SettingRow row{setting.id};
            row.summary = new QWidget(card);
            row.summary->setObjectName(u"settingSummary"_qs);
            row.summary->setFixedHeight(30);
            row.summary->setProperty("settingID", setting.id);
            row.summary->installEventFilter(this);
            auto* line = new QHBoxLayout(row.summary);
            line->setContentsMargins(10, 0, 10, 0);
            line->setSpacing(8);
            auto* symbol = new QLabel(Symbol::glyph(kindSymbol(setting.kind)), row.summary);
            symbol->setFixedWidth(16);
            symbol->setFont(Theme::font(Theme::Font::note));
            Theme::setInk(symbol, Theme::accent());
            line->addWidget(symbol);
            row.title = Theme::label(QString(), Theme::Font::strong, Theme::Colour::ink, row.summary);
            line->addWidget(row.title);
            row.name = Theme::label(QString(), Theme::Font::smallCode, Theme::Colour::inkTertiary, row.summary);
            line->addWidget(row.name);
            line->addStretch(1);
            row.kind = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, row.summary);
            line->addWidget(row.kind);
            row.usage = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, row.summary);
            row.usage->setObjectName(u"usageMarker"_qs);
            line->addWidget(row.usage);
            // Clicks on the labels go to the row, whose release opens the setting. The buttons are
            // made after this loop, so they and what is in them keep their own clicks; a label
            // added to the row later belongs above it.
            for (auto* label : row.summary->findChildren<QLabel*>())
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
            const QUuid id = setting.id;
            row.up = new ChromeButton(QString(), u"chevron.up"_qs, false, [this, id] { m_store.movePreference(id, -1); },
                                      row.summary);
            row.down = new ChromeButton(QString(), u"chevron.down"_qs, false,
                                        [this, id] { m_store.movePreference(id, 1); }, row.summary);
            row.edit = new ChromeButton(QString(), m_editing == id ? u"chevron.up.circle"_qs : u"pencil"_qs, false,
                                        [this, id] { toggleEditing(id); }, row.summary);
            row.trash = new ChromeButton(QString(), u"trash"_qs, false, [this, id] { m_store.removePreference(id); },
                                         row.summary);
            for (auto* button : {row.up, row.down, row.edit, row.trash})
                line->addWidget(button);
            cardColumn->addWidget(row.summary);
            // Only the open setting gets an editor. In other rows the editor pointer stays null,
            // and update() stops there.
            if (m_editing == id) {
                cardColumn->addWidget(new Hairline(card));
                row.editor = new QWidget(card);
                auto* editorColumn = new QVBoxLayout(row.editor);
                editorColumn->setContentsMargins(0, 0, 0, 6);
                editorColumn->setSpacing(0);
                buildEditor(row, setting, editorColumn, row.editor);
                cardColumn->addWidget(row.editor);
            }
            // Lines go between settings and not after the last: three settings get two.
            if (i + 1 < settings.size()) cardColumn->addWidget(new Hairline(card));
            // The row is copied into the list, so this must come after buildEditor() has filled in
            // its pointers.
            m_rows << row;
        }
        stack->addWidget(card);
        m_groupsLayout->addWidget(holder);
        m_groups << block;
    }
    m_groupsBox->setVisible(!grouped.isEmpty());
}

void PreferencesEditor::buildEditor(SettingRow& row, const AppPreference& setting, QVBoxLayout* into, QWidget* parent)
{
    const QUuid id = setting.id;
    auto* nameBox = new QWidget(parent);
    auto* nameColumn = new QVBoxLayout(nameBox);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(2);
    row.nameField = new InspectorCommitField(setting.name, [this, id](const QString& text) {
        // The store renames by the old name. That is looked up by id when the text is committed,
        // because a rename does not rebuild the row and the name known at building may be out of
        // date.
        if (const auto* current = preferencesEditorFind(*m_store.project(), id))
            m_store.renamePreference(current->name, text);
    }, nameBox);
    nameColumn->addWidget(row.nameField);
    row.duplicate = Theme::label(u"Another setting is called that — a wire would not know which."_qs,
                                 Theme::font(Theme::Font::note), Theme::accent(), nameBox);
    row.duplicate->setWordWrap(true);
    nameColumn->addWidget(row.duplicate);
    into->addWidget(new InspectorRow(u"Name"_qs, nameBox, parent));

    // The fields are made from the setting's rows, over the setting of this id; the name's field and
    // the list of choices are this editor's own.
    row.fields = std::make_shared<PropertyFields>(
        PropertyFields::over<AppPreference>(
            PreferenceProperties::rows(), [this] { return m_store.project().get(); },
            [this, id] { return preferencesEditorFind(*m_store.project(), id); }),
        [this, id](const QString& key, const PropertyValue& value) { m_store.setPreferenceProperty(id, key, value); },
        parent);
    const auto labelled = [&](const QString& key, QWidget* field) {
        into->addWidget(row.fields->labelled(key, field));
    };
    row.shownAs = row.fields->text(u"title"_qs);
    labelled(u"title"_qs, row.shownAs);
    row.groupMenu = row.fields->menu(u"group"_qs);
    labelled(u"group"_qs, row.groupMenu);
    row.kindMenu = row.fields->menu(u"kind"_qs);
    labelled(u"kind"_qs, row.kindMenu);

    const auto& project = *m_store.project();
    // The table decides whether this setting offers choices. If not, row.choices stays null and
    // update() passes over it.
    const PreferenceProperty& options = preferenceRow(u"options");
    if (options.isOffered(project, setting)) {
        row.choices = new InspectorStringList(options.caption, u"Add Choice"_qs, [this, id](const QStringList& values) {
            m_store.setPreferenceProperty(id, u"options", values);
        }, parent);
        into->addWidget(new InspectorRow(options.label, row.choices, parent));
    }
    // The start value's field follows the kind: a switch, a menu of the choices, or a text.
    switch (setting.kind) {
    // One of the three start value pointers is set and the others stay null. The field never has
    // to change its type in place, because another kind rebuilds the open row. A number is edited
    // in a text field as well.
    case AppPreference::Kind::toggle:
        row.defaultSwitch = row.fields->toggle(u"defaultValue"_qs);
        labelled(u"defaultValue"_qs, row.defaultSwitch);
        break;
    case AppPreference::Kind::choice:
        row.defaultMenu = row.fields->menu(u"defaultValue"_qs);
        labelled(u"defaultValue"_qs, row.defaultMenu);
        break;
    case AppPreference::Kind::text:
    case AppPreference::Kind::number:
        row.defaultText = row.fields->text(u"defaultValue"_qs);
        labelled(u"defaultValue"_qs, row.defaultText);
        break;
    }
    row.footnote = row.fields->text(u"footnote"_qs);
    labelled(u"footnote"_qs, row.footnote);
}

void PreferencesEditor::update(SettingRow& row, const AppPreference& setting)
{
    const auto& project = *m_store.project();
    // A setting without a title goes by its name, which is also the placeholder of the title's
    // field below.
    row.title->setText(setting.title.isEmpty() ? setting.name : setting.title);
    row.name->setText(setting.name);
    row.kind->setText(kindLabel(setting.kind));
    // Uses are looked up by name, not by id. Three of them read "used 3×", and the tooltip gives
    // each its own line with place and detail.
    const auto sites = UsageSite::usesOfPreference(project, setting.name);
    if (sites.isEmpty()) {
        row.usage->setText(u"unused"_qs);
        Theme::setInk(row.usage, Theme::colour(Theme::Colour::inkTertiary, this));
        row.usage->setToolTip(u"Nothing reads this yet."_qs);
    } else {
        row.usage->setText(u"used "_qs + QString::number(sites.size()) + u"×"_qs);
        Theme::setInk(row.usage, Theme::accent());
        QStringList lines;
        for (const auto& site : sites)
            lines << site.location + u" — "_qs + site.detail;
        row.usage->setToolTip(lines.join(u'\n'));
    }
    if (!row.editor) return;
    row.nameField->setValue(setting.name);
    // The count includes the setting itself, so 1 means the name is unique and 2 or more shows the
    // warning. Case is ignored: "Theme" and "theme" count as the same name.
    qsizetype same = 0;
    for (const auto& other : project.preferences)
        if (other.name.compare(setting.name, Qt::CaseInsensitive) == 0) ++same;
    row.duplicate->setVisible(same >= 2);
    row.fields->show();
    row.shownAs->edit()->setPlaceholderText(setting.name);
    if (row.choices) {
        // std::get throws unless the row reads as a list of strings. The list is set just when it
        // differs, so an edit elsewhere does not reset the choices being worked on.
        const auto options = std::get<QStringList>(preferenceRow(u"options").read(setting));
        if (row.choices->values() != options) row.choices->setValues(options);
    }
}

} // namespace kv
