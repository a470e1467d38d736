/*
 * Shows the project's modules as a list beside one module's detail, and hands what the user does
 * to the store. Data runs in a circle: a click or a committed field calls the store, its signals
 * come back to refresh() or refreshAfterRevision(), and those bring the list and the detail up to
 * date. currentModule() decides what is shown. The detail is built for one module object and kept
 * while that object is shown; a change of mere values takes a shorter path that leaves the board
 * alone.
 */
#include "designer/sheets/ModuleSheetView.h"

#include "analysis/UsageSite.h"
#include "core/values/TextRules.h"
#include "core/authoring/ModuleProperties.h"
#include "core/models/project/KelvasterProject.h"

#include "core/models/behaviour/ActionRule.h"
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/WireBoardView.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/ElidedLabel.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/PropertyFields.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/MenuKeys.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/sheets/ModuleInputsAndSchedule.h"
#include "designer/common/OwnerVariablesEditors.h"
#include "designer/kit/SheetKit.h"
#include "designer/kit/SymbolBrowser.h"
#include "store/ProjectStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace kv {

namespace {

// The screen a module's steps are told against: the one whose flows call it, else the first.
KScreenPtr moduleSheetScreen(const ProjectStore& store, const KelvaModule& module)
{
    if (KScreenPtr screen = store.screenForOwner(StepOwner::module(module.id))) return screen;
    const auto& screens = store.project()->screens;
    return screens.isEmpty() ? nullptr : screens.first();
}

} // namespace

// Builds the parts that stay for the sheet's whole life: header, list column, footer and empty
// state. The rows and the detail come from refresh(), which runs last because it writes into these
// widgets.
ModuleSheetView::ModuleSheetView(std::function<void()> dismiss, ProjectStore& store, double zoom, QWidget* parent)
    : QWidget(parent), m_dismiss(std::move(dismiss)), m_store(store), m_zoom(zoom)
{
    setObjectName(u"moduleSheet"_qs);
    // Small enough for a laptop's screen at twice the scale (960 by 540 points): the board and the
    // inputs row give way, the list and the inspector keep their widths.
    setMinimumSize(moduleSheetLeastSize);
    Theme::paintAsWindow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(46);
    header->setAutoFillBackground(true);
    QPalette panel = header->palette();
    panel.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    header->setPalette(panel);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 0, 14, 0);
    headerRow->setSpacing(8);
    auto* cube = new QLabel(Symbol::glyph(u"cube"_qs), header);
    cube->setFont(Theme::font(Theme::Font::strong));
    Theme::setInk(cube, Theme::accent());
    headerRow->addWidget(cube);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(Theme::label(u"Modules"_qs, Theme::Font::title, Theme::Colour::ink, header));
    titles->addWidget(
        Theme::label(u"modules/<Name>.module.json"_qs, Theme::Font::smallCode, Theme::Colour::inkTertiary, header));
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    headerRow->addWidget(new ChromeButton(u"Tidy"_qs, u"square.grid.2x2"_qs, false, [this] { tidy(); }, header));
    auto* out = new ChromeButton(QString(), u"minus.magnifyingglass"_qs, false, [this] { zoomOut(); }, header);
    out->setObjectName(u"zoomOut"_qs);
    headerRow->addWidget(out);
    m_zoomLabel = Theme::label(QString(), Theme::Font::smallCode, Theme::Colour::inkTertiary, header);
    // A fixed width keeps the buttons on both sides still while the text goes from "50%" to
    // "200%".
    m_zoomLabel->setFixedWidth(38);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    headerRow->addWidget(m_zoomLabel);
    auto* in = new ChromeButton(QString(), u"plus.magnifyingglass"_qs, false, [this] { zoomIn(); }, header);
    in->setObjectName(u"zoomIn"_qs);
    headerRow->addWidget(in);
    headerRow->addWidget(new ChromeButton(u"Close"_qs, u"xmark"_qs, false, [this] { close(); }, header));
    auto* shortcut = new QShortcut(MenuKeys::key(MenuKeys::Item::close), this);
    MenuKeys::mark(*shortcut, MenuKeys::Item::close);
    connect(shortcut, &QShortcut::activated, this, [this] { close(); });
    column->addWidget(header);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    auto* listColumn = new QWidget(this);
    listColumn->setFixedWidth(240);
    listColumn->setAutoFillBackground(true);
    listColumn->setPalette(panel);
    auto* listStack = new QVBoxLayout(listColumn);
    listStack->setContentsMargins(0, 0, 0, 0);
    listStack->setSpacing(0);
    auto* scroll = new QScrollArea(listColumn);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    m_listBox = new QWidget;
    m_listLayout = new QVBoxLayout(m_listBox);
    m_listLayout->setContentsMargins(6, 8, 6, 8);
    m_listLayout->setSpacing(2);
    // The scroll area stretches its widget to the height of the view. This holder takes up the
    // spare height in its stretch, so a few rows stay together at the top instead of spreading
    // out.
    auto* listOuter = new QWidget;
    auto* outer = new QVBoxLayout(listOuter);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_listBox);
    outer->addStretch(1);
    scroll->setWidget(listOuter);
    listStack->addWidget(scroll, 1);
    // What a removal left behind (the flows whose steps now call nothing) is said here, where the
    // module was removed, as well as in the project window's status line this window covers.
    m_removalNote = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkSecondary, listColumn);
    m_removalNote->setObjectName(u"removalNote"_qs);
    m_removalNote->setWordWrap(true);
    m_removalNote->setContentsMargins(10, 6, 10, 6);
    m_removalNote->hide();
    listStack->addWidget(m_removalNote);
    auto* footer = new QWidget(listColumn);
    footer->setFixedHeight(32);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(8, 0, 8, 0);
    footerRow->setSpacing(4);
    m_add = new ChromeButton(u"Module"_qs, u"plus"_qs, false, [this] { addModule(); }, footer);
    footerRow->addWidget(m_add);
    footerRow->addStretch(1);
    m_remove = new ChromeButton(QString(), u"minus"_qs, false, [this] { removeShownModule(); }, footer);
    m_remove->setObjectName(u"removeModule"_qs);
    footerRow->addWidget(m_remove);
    listStack->addWidget(footer);
    columns->addWidget(listColumn);

    auto* detailArea = new QWidget(this);
    m_detailColumn = new QVBoxLayout(detailArea);
    m_detailColumn->setContentsMargins(0, 0, 0, 0);
    m_detailColumn->setSpacing(0);
    // The empty state and the detail share one column. refreshDetail() keeps just one of them
    // visible, and a hidden widget takes no room in a layout.
    m_empty = new QWidget(detailArea);
    m_empty->setObjectName(u"emptyModules"_qs);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(40, 0, 40, 0);
    emptyColumn->setSpacing(10);
    emptyColumn->addStretch(1);
    auto* bigCube = new QLabel(Symbol::glyph(u"cube"_qs), m_empty);
    QFont cubeFont = Theme::font(Theme::Font::body);
    cubeFont.setPointSizeF(26);
    cubeFont.setWeight(QFont::Light);
    bigCube->setFont(cubeFont);
    Theme::setInk(bigCube, Theme::colour(Theme::Colour::inkTertiary, this));
    bigCube->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(bigCube);
    auto* noModules = Theme::label(u"No modules yet"_qs, Theme::Font::body, Theme::Colour::inkTertiary, m_empty);
    noModules->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(noModules);
    auto* explain = sheets::note(u"A module is a flow you build once and click into any event."_qs, Theme::Font::note,
                                 Theme::Colour::inkTertiary, m_empty);
    explain->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(explain);
    auto* addModuleButton = new ChromeButton(u"Add Module"_qs, u"plus"_qs, true, [this] { addModule(); }, m_empty);
    addModuleButton->setObjectName(u"addModuleProminent"_qs);
    emptyColumn->addWidget(addModuleButton, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    m_detailColumn->addWidget(m_empty, 1);
    columns->addWidget(detailArea, 1);
    column->addLayout(columns, 1);

    // The flag set here is read and cleared in refreshAfterRevision(), so the short path depends
    // on the store sending edited ahead of revisionChanged for the same change.
    connect(&m_store, &ProjectStore::edited, this, [this](const StoreEdit& edit) {
        m_valuesOnly = edit.onlyWrote({PropertyTarget::module, PropertyTarget::moduleInput, PropertyTarget::schedule});
    });
    connect(&m_store, &ProjectStore::revisionChanged, this, &ModuleSheetView::refreshAfterRevision);
    // Another project or another choice of module can change the whole sheet, so both signals take
    // the full refresh.
    for (auto signal : {&ProjectStore::projectChanged, &ProjectStore::editingModuleIDChanged})
        connect(&m_store, signal, this, &ModuleSheetView::refresh);
    refresh();
}

KelvaModulePtr ModuleSheetView::currentModule() const
{
    const auto& modules = m_store.project()->modules;
    if (const auto& id = m_store.editingModuleID())
        for (const auto& module : modules)
            if (module->id == *id) return module;
    // Also reached when the editing id matches no module, such as one since removed: the first
    // module is shown then, while the store's id stays as it is.
    return modules.isEmpty() ? nullptr : modules.first();
}

qint64 ModuleSheetView::useCount(const QUuid& moduleID, const ProjectStore& store)
{
    // Every flow that calls it, wherever the call stands in it: the flows the removal names.
    return UsageSite::flowsCallingModule(*store.project(), moduleID).size();
}

QString ModuleSheetView::subtitle(const KelvaModule& module, const ProjectStore& store)
{
    return countedNoun(module.steps.size(), u"step", u"steps") + u" · "_qs + QString::number(module.parameters.size()) +
           u" in · used "_qs + QString::number(useCount(module.id, store)) + u"×"_qs;
}

QString ModuleSheetView::zoomLabel(double zoom)
{
    // The fraction is cut off, not rounded: 0.5 reads 50%, and 0.999 would read 99%.
    return QString::number(qint64(std::trunc(zoom * 100))) + u"%"_qs;
}

void ModuleSheetView::zoomIn()
{
    // From 1.0 the seventh step would give 2.05 and is held at 2.0. Steps back count from there,
    // so seven steps out again end near 0.95 and not at 1.0.
    m_zoom = std::min(m_zoom + 0.15, 2.0);
    m_zoomLabel->setText(zoomLabel(m_zoom));
    if (m_board) m_board->setZoom(m_zoom);
}

void ModuleSheetView::zoomOut()
{
    m_zoom = std::max(m_zoom - 0.15, 0.5);
    m_zoomLabel->setText(zoomLabel(m_zoom));
    if (m_board) m_board->setZoom(m_zoom);
}

void ModuleSheetView::tidy()
{
    m_store.tidyModuleSteps();
}

void ModuleSheetView::close()
{
    // With the id cleared, currentModule() falls back to the first module. m_dismiss comes last
    // because it may close the window around this sheet; calling an empty function would throw,
    // hence the test.
    m_store.setEditingModuleID(std::nullopt);
    if (m_dismiss) m_dismiss();
}

void ModuleSheetView::addModule()
{
    m_removalNote->hide();
    m_store.addModule();
}

void ModuleSheetView::removeShownModule()
{
    // The flows that call it keep their steps, which then call nothing; the store says which.
    const auto module = currentModule();
    if (!module) return;
    // Listens just while the module is deleted. The lambda writes into this local by reference, so
    // the connection must be cut before the method returns. If several messages come, the last one
    // is kept.
    std::optional<QString> told;
    const auto listening = connect(&m_store, &ProjectStore::statusMessageChanged, this,
                                   [this, &told] { told = m_store.statusMessage(); });
    m_store.deleteModule(module);
    disconnect(listening);
    // Without a message the text is cleared and the note hidden, so the note of an earlier removal
    // does not linger.
    m_removalNote->setText(told.value_or(QString()));
    m_removalNote->setVisible(told && !told->isEmpty());
}

void ModuleSheetView::refresh()
{
    m_zoomLabel->setText(zoomLabel(m_zoom));
    refreshList();
    refreshDetail();
}

void ModuleSheetView::refreshAfterRevision()
{
    const auto module = currentModule();
    // std::exchange stands first so that the flag is cleared on each revision, whatever the other
    // tests say; left set, it would send a later, larger change down the short path. That path
    // also needs a detail built for this very module object, since refreshValues() writes into its
    // widgets.
    if (!std::exchange(m_valuesOnly, false) || !module || !m_detail || m_detailModule.lock() != module)
        return refresh();
    refreshList();
    refreshValues(*module);
}

bool ModuleSheetView::eventFilter(QObject* watched, QEvent* event)
{
    // The rows carry their module's id as a property. A release just sets the store's editing
    // module; editingModuleIDChanged then brings refresh(), which moves the highlight and changes
    // the detail. The list of ids is the same after that, so the clicked row is not rebuilt.
    if (event->type() == QEvent::MouseButtonRelease) {
        const QVariant id = watched->property("moduleID");
        if (id.isValid()) {
            m_store.setEditingModuleID(id.toUuid());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ModuleSheetView::refreshList()
{
    const auto& modules = m_store.project()->modules;
    QList<QUuid> ids;
    for (const auto& module : modules)
        ids << module->id;
    // The comparison covers the order too: [A, B] against [B, A] makes the rows anew, as does a
    // module added or removed. A changed name or icon keeps the rows and is written in the loop
    // below, which relies on m_rows[i] standing for modules[i].
    if (ids != m_rowIDs) {
        sheets::clearLayout(m_listLayout);
        m_rows.clear();
        for (const auto& module : modules) {
            auto* row = new QWidget(m_listBox);
            row->setObjectName(u"moduleRow"_qs);
            row->setAttribute(Qt::WA_StyledBackground);
            row->setProperty("moduleID", module->id);
            row->installEventFilter(this);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(7, 5, 7, 5);
            line->setSpacing(0);
            auto* icon = new QLabel(row);
            icon->setObjectName(u"moduleIcon"_qs);
            icon->setFixedWidth(18);
            icon->setFont(Theme::font(Theme::Font::note));
            // The icon and both labels let the mouse through, so a click on them lands on the row,
            // where the event filter finds the id.
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(icon);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            // A long name or count line is shortened inside the column (whole in its tooltip): the
            // rows never grow wider than the list, under its scroll bar.
            auto* name = new ElidedLabel(QString(), Theme::font(Theme::Font::body), Theme::colour(Theme::Colour::ink, row), row);
            name->setObjectName(u"moduleName"_qs);
            name->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(name);
            auto* sub = new ElidedLabel(QString(), Theme::font(Theme::Font::smallCode),
                                        Theme::colour(Theme::Colour::inkTertiary, row), row);
            sub->setObjectName(u"moduleSubtitle"_qs);
            sub->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(sub);
            line->addLayout(texts);
            line->addStretch(1);
            m_listLayout->addWidget(row);
            m_rows << row;
        }
        m_rowIDs = ids;
    }
    // Kept and new rows alike get their values here. The subtitle is worked out each time because
    // its use count can change through an edit to another flow, with the module itself untouched.
    const auto shown = currentModule();
    for (qsizetype i = 0; i < modules.size(); ++i) {
        auto* row = m_rows[i];
        const bool isShown = shown && shown->id == modules[i]->id;
        auto* icon = row->findChild<QLabel*>(u"moduleIcon"_qs);
        icon->setText(Symbol::glyph(modules[i]->icon));
        icon->setProperty("systemImage", modules[i]->icon);
        Theme::setInk(icon, isShown ? Theme::accent() : Theme::colour(Theme::Colour::inkTertiary, this));
        row->findChild<ElidedLabel*>(u"moduleName"_qs)->setFullText(modules[i]->name);
        row->findChild<ElidedLabel*>(u"moduleSubtitle"_qs)->setFullText(subtitle(*modules[i], m_store));
        row->setProperty("isShown", isShown);
        // The selector names the row, so the background does not spread to the labels inside. An
        // empty sheet takes an earlier highlight away.
        row->setStyleSheet(isShown ? u"#moduleRow { background: "_qs +
                                         Theme::colour(Theme::Colour::field, this).name() +
                                         u"; border-radius: 5px; }"_qs
                                   : QString());
    }
    m_remove->setVisible(!modules.isEmpty());
}

// Replaces the detail with one for this module, which must not be null. It runs when the module
// object changes and not on each edit, so later values reach these widgets through refreshValues()
// and refreshDetail().
void ModuleSheetView::buildDetail(const KelvaModulePtr& module)
{
    // Hiding takes the old detail off the screen at once, while deleteLater() keeps it alive until
    // the event loop runs again, in case one of its own widgets started this rebuild.
    if (m_detail) {
        m_detail->hide();
        m_detail->deleteLater();
        m_detail = nullptr;
        m_fields.reset();
    }
    m_detailModule = module;
    m_detail = new QWidget(m_empty->parentWidget());
    m_detail->setObjectName(u"moduleDetail"_qs);
    auto* column = new QVBoxLayout(m_detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The callbacks below lock this when they run. If the module is gone, the reads give empty
    // text or null, and a rename or a new input does nothing.
    const std::weak_ptr<KelvaModule> weak = module;

    auto* header = new QWidget(m_detail);
    header->setFixedHeight(40);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 0, 12, 0);
    headerRow->setSpacing(8);
    // The read lambda keeps the address of this table row, so the table has to outlive the field.
    // The write names the module by id, which holds even when an undo brings a new object.
    const auto& icon = PropertyTable::row(ModuleProperties::rows(), ModuleKeys::icon);
    const QUuid id = module->id;
    m_icon = new SymbolField(
        [weak, row = &icon] {
            const auto shown = weak.lock();
            return shown ? sheets::valueText(row->read(*shown)) : QString();
        },
        [this, id, key = icon.key](const QString& name) { m_store.setModuleProperty(id, key, name); }, false, header);
    m_icon->setFixedWidth(130);
    headerRow->addWidget(m_icon);
    m_name = new InspectorCommitField(module->name, [this, weak](const QString& text) {
        if (auto shown = weak.lock()) m_store.renameModule(shown, text);
    }, header);
    m_name->setMinimumWidth(120);
    m_name->setMaximumWidth(200);
    headerRow->addWidget(m_name);
    // The summary's field is made from the module's row; the symbol and the name are this sheet's own.
    m_fields = std::make_shared<PropertyFields>(
        PropertyFields::over<KelvaModule>(
            ModuleProperties::rows(), [this] { return m_store.project().get(); },
            [weak] { return weak.lock().get(); }),
        [this, id](const QString& key, const PropertyValue& value) { m_store.setModuleProperty(id, key, value); },
        header);
    m_summary = m_fields->text(ModuleKeys::summary.toString());
    headerRow->addWidget(m_summary, 1);
    m_input = new ChromeButton(u"Input"_qs, u"plus"_qs, false, [this, weak] {
        if (auto shown = weak.lock()) m_store.addModuleParameter(shown);
    }, header);
    headerRow->addWidget(m_input);
    column->addWidget(header);

    m_schedule = new ModuleScheduleRow(m_store, module, m_detail);
    column->addWidget(m_schedule);
    m_inputs = new ModuleInputsStrip(m_store, module, m_detail);
    column->addWidget(m_inputs);
    m_variables = new ModuleVariablesEditor(m_store, module->id, m_detail);
    m_variables->setContentsMargins(12, 6, 12, 6);
    column->addWidget(m_variables);
    column->addWidget(new Hairline(m_detail));

    // The module's flow on the wiring board, with the flow inspector beside it.
    auto* flowRow = new QHBoxLayout;
    flowRow->setSpacing(0);
    // Board and inspector get the same screen and owner, so that both tell of the same steps.
    // refreshDetail() works the screen out again later, as it depends on who calls the module.
    const KScreenPtr screen = moduleSheetScreen(m_store, *module);
    const StepOwner owner = StepOwner::module(module->id);
    m_board = new WireBoardView(m_store, WireBoardScope{{}, nullptr, module, owner, screen}, m_detail);
    m_board->setObjectName(u"moduleBoard"_qs);
    // The zoom is kept by the sheet, so it carries over when another module brings a new board.
    m_board->setZoom(m_zoom);
    flowRow->addWidget(m_board, 1);
    flowRow->addWidget(new VerticalHairline(m_detail));
    m_flowInspector = new WireInspectorView(
        m_store, WireInspectorView::Flow{nullptr, screen, owner, std::nullopt, module}, m_detail);
    flowRow->addWidget(m_flowInspector);
    column->addLayout(flowRow, 1);
    m_detailColumn->addWidget(m_detail, 1);
}

// Needs a detail that is already built. The board, the flow inspector and the variables editor are
// left out, which is why a change of mere values can stop here.
void ModuleSheetView::refreshValues(const KelvaModule& module)
{
    m_icon->refresh();
    m_name->setValue(module.name);
    if (m_fields) m_fields->show();
    m_schedule->refresh();
    m_inputs->refresh();
}

void ModuleSheetView::refreshDetail()
{
    const auto module = currentModule();
    m_empty->setVisible(!module);
    // Once the last module is gone the detail goes too, and with both pointers cleared the next
    // module gets a new one.
    if (!module) {
        if (m_detail) {
            m_detail->hide();
            m_detail->deleteLater();
            m_detail = nullptr;
            m_fields.reset();
        }
        m_detailModule.reset();
        return;
    }
    // Objects are compared, not ids: after an undo the id is the same but the object is new, and
    // the old detail was made for the one before. An expired pointer locks to null and so differs
    // as well.
    if (!m_detail || m_detailModule.lock() != module) buildDetail(module);
    refreshValues(*module);

    // The board lays itself out again on every change; a new scope only when the module or its screen changed.
    const KScreenPtr screen = moduleSheetScreen(m_store, *module);
    const StepOwner owner = StepOwner::module(module->id);
    // Right after buildDetail() both are equal and the scope is not set twice. The screen can
    // change while the module stays, for example when a flow on another screen starts to call it.
    if (m_board->scope().module != module || m_board->scope().screen != screen)
        m_board->setScope(WireBoardScope{{}, nullptr, module, owner, screen});
    m_flowInspector->setFlow(WireInspectorView::Flow{nullptr, screen, owner, std::nullopt, module});
}

} // namespace kv
