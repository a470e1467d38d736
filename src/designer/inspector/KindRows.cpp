/*
 * Builds the inspector section for one selected object as a single column of widgets. The
 * constructor asks ObjectProperties::section what the object offers, makes a PropertyRow for each
 * property and has addExtraRows put any companion widgets straight after it, then ends with parts
 * that depend only on the object's kind. Editors that can refresh in place register a closure in
 * m_syncs, and sync() runs those closures. Other parts take their content at construction, so
 * extrasSignature condenses project values behind them into a string that can be compared to tell
 * when the section has to be built again.
 */
#include "designer/inspector/KindRows.h"

#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/TableRowTotal.h"
#include "designer/inspector/CalendarRows.h"
#include "designer/inspector/CameraRows.h"
#include "designer/inspector/CanvasRows.h"
#include "designer/inspector/DocumentRows.h"
#include "designer/inspector/ListBoxRows.h"
#include "designer/inspector/MapPinsEditor.h"
#include "designer/inspector/MapRows.h"
#include "designer/inspector/ModelRows.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/inspector/ShownItemsRows.h"
#include "designer/inspector/TableBoundRows.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/GroupHeader.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kv {

namespace {

// The buttons arrive without a parent and become children of the box, which then owns them. The
// trailing stretch keeps them at the left. Callers cast the box's layout to QHBoxLayout to insert
// a label at a fixed index, so both the layout type and the order of its items matter to them.
QWidget* classSectionButtons(QList<ChromeButton*> buttons, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (auto* button : buttons) {
        button->setParent(box);
        row->addWidget(button);
    }
    row->addStretch(1);
    return box;
}

// The image view's file import after its symbol row, and the "None" button beside the colour behind it.
void classSectionImageViewExtras(ProjectStore& store, const KelvasterObjectPtr& object, PropertyExtra extra,
                                 PropertyRow* row, QVBoxLayout* column)
{
    // The click handlers hold the object weakly, so a button still on screen does not keep a
    // removed object alive; lock() yields null once the last owner has let go.
    const std::weak_ptr<KelvasterObject> held = object;
    auto& view = static_cast<KImageView&>(*object);
    if (extra == PropertyExtra::imageFile) {
        auto* import = new ChromeButton(u"Import Image…"_qs, u"photo.badge.plus"_qs, false,
                                        [&store, held] { store.importPictureInto(held.lock()); });
        QList<ChromeButton*> buttons{import};
        auto* box = classSectionButtons(buttons, row->parentWidget());
        // The path shows only if the view uses a picture file and the store finds an asset for its
        // name. Index 1 places the label between the import button and the stretch.
        if (view.showsPictureFile() && store.assetURL(view.imageName))
            static_cast<QHBoxLayout*>(box->layout())
                ->insertWidget(1, Theme::label(u"assets/"_qs + view.imageName, Theme::Font::smallCode,
                                               Theme::Colour::inkTertiary, box));
        column->addWidget(new InspectorRow(u"File"_qs, box, row->parentWidget()));
    } else if (extra == PropertyExtra::noColourBehind) {
        // The tick reflects the colour at the moment the button is built. Pressing it stores an
        // empty colour, and extrasSignature returns a different string for an empty colour than
        // for a set one, so the change shows up there.
        auto* none = new ChromeButton(view.backgroundColor.isEmpty() ? u"None ✓"_qs : u"None"_qs,
                                      u"circle.slash"_qs, false, [&store, held] {
                                          store.setObjectProperty(held.lock(), u"backgroundColor", QString());
                                      });
        none->setObjectName(u"noColourBehind"_qs);
        // The button joins the property row's own line instead of taking a new line in the column.
        row->row()->layout()->addWidget(none);
    }
}

} // namespace

KindRows::KindRows(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"classSection"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ObjectSection section = ObjectProperties::section(*object, *store.project());
    m_title = section.title;
    // An object without a section leaves an empty layout: no heading, no rows and nothing for
    // sync() to run.
    if (!section) return;
    column->addWidget(new GroupHeader(section.title, this));
    // The access notice belongs between the heading and the first property, so it has to be added
    // before the loop. A null result means there is nothing to show.
    if (object->kind() == ObjectKind::camera)
        if (auto* access = CameraRows::access(store, this)) column->addWidget(access);
    for (const auto* property : section.rows) {
        auto* row = new PropertyRow(store, object, *property, this);
        switch (property->extra) {
        // The captions depend on the project as well as on the property, so they replace the
        // toggle's text once the row exists. The casts rely on the property table using these two
        // extras only for navigation bars and maps.
        case PropertyExtra::backButtonCaption:
            row->toggle()->setText(
                backButtonCaption(*store.project(), static_cast<const KNavigationBar&>(*object)));
            break;
        case PropertyExtra::locationCaption:
            row->toggle()->setText(MapRows::locationCaption(*store.project(), static_cast<const KMap&>(*object)));
            break;
        default:
            break;
        }
        column->addWidget(row);
        m_rows.append(row);
        // Layout order is call order: the extras must be added before the next property's row, or
        // they would end up under the wrong field.
        addExtraRows(store, object, *property, row);
    }
    if (object->kind() == ObjectKind::areaGrid || object->kind() == ObjectKind::settingsList) {
        column->addWidget(ShownItemsRows::showsRow(store, object, this));
        column->addWidget(ShownItemsRows::countRow(store, *object, this));
    }
    // The footer closes the property rows, so it comes before the controls that belong to the kind
    // and not to a property.
    if (!section.footer.isEmpty()) column->addWidget(TableBoundRows::helpFooter(section.footer, this));
    switch (object->kind()) {
    case ObjectKind::screen: {
        // A screen without a scroll form counts as 0 controls. extrasSignature computes the same
        // number, so a control added or removed changes the signature along with this label.
        const auto& screen = static_cast<const KScreen&>(*object);
        auto* count = Theme::label(QString::number(screen.scrollForm ? screen.scrollForm->fields.size() : 0),
                                   Theme::Font::body, Theme::Colour::inkSecondary, this);
        count->setObjectName(u"controlCount"_qs);
        column->addWidget(new InspectorRow(u"Controls"_qs, count, this));
        break;
    }
    case ObjectKind::navigationBar:
        // Both handlers capture only the store, so the store decides which bar receives the
        // button. The flag picks the side: false for left, true for right.
        column->addWidget(new InspectorRow(
            u"Buttons"_qs,
            classSectionButtons(
                {new ChromeButton(u"Left"_qs, u"plus"_qs, false, [&store] { store.addBarButton(false); }),
                 new ChromeButton(u"Right"_qs, u"plus"_qs, false, [&store] { store.addBarButton(true); })},
                this),
            this));
        break;
    case ObjectKind::tabBar:
        column->addWidget(new InspectorRow(
            u"Tabs"_qs,
            classSectionButtons(
                {new ChromeButton(u"Add Tab"_qs, u"plus"_qs, false, [&store] { store.addTabItem(); })}, this),
            this));
        break;
    case ObjectKind::listBox: {
        const auto& list = static_cast<const KListBox&>(*object);
        // A list bound to a table shows the table's rows, not its design rows: the count says
        // those, and the buttons that add and remove design rows, which it does not show, go.
        const auto bound = store.project()->schema.table(list.boundTable);
        QString counted = QString::number(list.rows.size());
        if (bound) {
            // The total is optional. For a table named People, a total of 1 reads "1 row of
            // People", 1200 reads "1,200 rows of People" in an English locale, and no total reads
            // "People's rows, not counted yet".
            const auto total = rowTotal(*bound);
            counted = total ? QLocale().toString(*total) + (*total == 1 ? u" row of "_qs : u" rows of "_qs) + bound->name
                            : bound->name + u"'s rows, not counted yet"_qs;
        }
        auto* count = Theme::label(counted, Theme::Font::body, Theme::Colour::inkSecondary, this);
        count->setObjectName(u"rowCount"_qs);
        const std::weak_ptr<KelvasterObject> held = object;
        auto* buttons = classSectionButtons(
            {new ChromeButton(QString(), u"plus"_qs, false, [&store, held] { store.addListBoxRow(held.lock()); }),
             new ChromeButton(QString(), u"minus"_qs, false, [&store, held] { store.removeListBoxRow(held.lock()); })},
            this);
        // The count goes in front of the plus and minus buttons that the helper has already
        // placed.
        static_cast<QHBoxLayout*>(buttons->layout())->insertWidget(0, count);
        buttons->setObjectName(u"designRows"_qs);
        // The buttons are built in both cases and then hidden, so the row has the same structure
        // whether or not a table is bound. The search matches ChromeButton only, which leaves the
        // count visible, and Qt keeps an explicitly hidden child hidden when its parent is shown.
        if (bound)
            for (auto* button : buttons->findChildren<ChromeButton*>()) button->hide();
        column->addWidget(new InspectorRow(u"Rows"_qs, buttons, this));
        break;
    }
    case ObjectKind::timer: {
        auto* note =
            Theme::label(u"It belongs to this screen: leaving stops it, coming back starts it again. Its "
                         u"Text is the decimal hours — 7.50 for seven and a half — which is what a "
                         u"timesheet adds up."_qs,
                         Theme::Font::note, Theme::Colour::inkSecondary, this);
        note->setObjectName(u"timerNote"_qs);
        note->setWordWrap(true);
        note->setContentsMargins(12, 4, 12, 8);
        column->addWidget(note);
        break;
    }
    default:
        break;
    }
}

void KindRows::addExtraRows(ProjectStore& store, const KelvasterObjectPtr& object, const ObjectProperty& property,
                            PropertyRow* row)
{
    // The cast holds because the constructor installs a QVBoxLayout before it calls this method.
    auto* column = static_cast<QVBoxLayout*>(layout());
    switch (property.extra) {
    case PropertyExtra::none:
    case PropertyExtra::backButtonCaption:
    case PropertyExtra::locationCaption:
        break;
    case PropertyExtra::mapPins:
        // The test is whether the table is found, not whether a name is set: a map bound to a name
        // the schema does not know still gets its own pins. The closure can keep a plain pointer
        // because the editor lives in this widget's tree.
        if (!store.project()->schema.table(static_cast<const KMap&>(*object).boundTable)) {
            auto* pins = new MapPinsEditor(store, object, this);
            column->addWidget(new InspectorRow(u"Pins"_qs, pins, this));
            m_syncs.append([pins] { pins->sync(); });
        }
        break;
    case PropertyExtra::mapBanner:
        // Builders that may have nothing to offer return null, here when the banner has no
        // sentence, so their results are tested before they reach the layout.
        if (auto* banner = MapRows::banner(store, object, this)) column->addWidget(banner);
        break;
    case PropertyExtra::canvasTable:
        if (auto* columns = CanvasRows::columnsRow(store, object, this)) column->addWidget(columns);
        if (auto* choose = CanvasRows::templateRow(store, object, this)) column->addWidget(choose);
        column->addWidget(TableBoundRows::editDataLine(store, object, this));
        break;
    case PropertyExtra::modelTable:
        // The repair button for missing columns sits above the line that opens the data, and
        // disappears when the table has all of them.
        if (auto* columns = ModelRows::columnsRow(store, object, this)) column->addWidget(columns);
        column->addWidget(TableBoundRows::editDataLine(store, object, this));
        break;
    case PropertyExtra::cameraTable:
        if (auto* columns = CameraRows::columnsRow(store, object, this)) column->addWidget(columns);
        column->addWidget(TableBoundRows::editDataLine(store, object, this));
        break;
    case PropertyExtra::dataLine:
        // The data window edits the table the rows come from.
        column->addWidget(TableBoundRows::editDataLine(store, object, this));
        break;
    case PropertyExtra::calendarTable:
        column->addWidget(TableBoundRows::editDataLine(store, object, this));
        if (auto* hint = CalendarRows::hint(store, object, this)) column->addWidget(hint);
        break;
    case PropertyExtra::modelFile:
        // The import button is placed inside the file row itself, while the parts button gets a
        // row of its own below.
        ModelRows::addImportButton(store, object, row);
        column->addWidget(ModelRows::partsRow(store, object, this));
        break;
    case PropertyExtra::listBoxColumns: {
        // The editor makes one line per heading when it is built, and its sync() only refreshes
        // those lines. A different number of headings needs a new editor, which is why
        // ListBoxRows::signature includes that number.
        auto* widths = new ListBoxWidths(store, object, this);
        column->addWidget(new InspectorRow(u"Widths"_qs, widths, this));
        m_syncs.append([widths] { widths->sync(); });
        column->addWidget(ListBoxRows::tableRow(store, object, this));
        break;
    }
    case PropertyExtra::documentFile:
        if (auto* file = DocumentRows::fileRow(store, object, this)) column->addWidget(file);
        break;
    case PropertyExtra::cameraFaces:
        if (auto* model = CameraRows::modelRow(store, object, this)) column->addWidget(model);
        break;
    case PropertyExtra::seconds: {
        auto* unit = Theme::label(u"seconds"_qs, Theme::Font::note, Theme::Colour::inkSecondary, row);
        // Index 1 puts the unit directly behind the first item of the number field's layout.
        static_cast<QHBoxLayout*>(row->numberField()->layout())->insertWidget(1, unit);
        break;
    }
    case PropertyExtra::imageFile:
    case PropertyExtra::noColourBehind:
        classSectionImageViewExtras(store, object, property.extra, row, column);
        break;
    case PropertyExtra::optionsColumnHelp: {
        auto* help = Theme::label(u"One option per value in that column, in the order they first appear. A row "
                                  u"added while the app runs is a choice a moment later."_qs,
                                  Theme::Font::note, Theme::Colour::inkTertiary, this);
        help->setWordWrap(true);
        help->setContentsMargins(12, 4, 12, 0);
        column->addWidget(help);
        break;
    }
    }
}

// Only the pins editor and the widths editor register closures, so property rows are not touched
// here. The as_const keeps the loop from detaching the shared list.
void KindRows::sync()
{
    for (const auto& sync : std::as_const(m_syncs))
        sync();
}

QString KindRows::backButtonCaption(const KelvasterProject& project, const KNavigationBar& bar)
{
    KScreenPtr owner;
    // The owner is found by comparing addresses, so the bar passed in must be the very object the
    // project holds; a copy finds no owner and gives an empty caption.
    for (const auto& screen : project.screens)
        if (screen->navigationBar.get() == &bar) {
            owner = screen;
            break;
        }
    if (!owner) return {};
    const auto opener = project.screenOpening(*owner);
    // The order of the tests decides the caption: a screen that nothing opens says so even if its
    // back button is also switched off.
    if (!opener) return u"nothing opens this screen yet"_qs;
    if (!bar.showsBackButton) return u"hidden"_qs;
    // The quoted text is the title of the opening screen's bar, not of this one. If the opener's
    // bar is titled Orders, the caption ends in “Orders”; an opener without a bar leaves the
    // quotes empty.
    return u"iOS draws it: “"_qs + (opener->navigationBar ? opener->navigationBar->title : QString()) +
           u"”"_qs;
}

// The result is meant only for comparison with an earlier one for the same object. A new part that
// is fixed at construction and depends on the project needs its value added here, or a change to
// it will go unnoticed. Kinds that have no case return an empty string, which never differs.
QString KindRows::extrasSignature(const KelvasterProject& project, const KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::screen: {
        const auto& screen = static_cast<const KScreen&>(object);
        return QString::number(screen.scrollForm ? screen.scrollForm->fields.size() : 0);
    }
    case ObjectKind::navigationBar:
        return backButtonCaption(project, static_cast<const KNavigationBar&>(object));
    case ObjectKind::imageView:
        // Only empty or not matters, because the tick on the "None" button is what depends on it;
        // going from one colour to another leaves the signature as it was.
        return static_cast<const KImageView&>(object).backgroundColor.isEmpty() ? u"none"_qs : QString();
    case ObjectKind::listBox:
        return ListBoxRows::signature(project, object);
    case ObjectKind::calendar:
        return CalendarRows::hintText(project, static_cast<const KCalendar&>(object));
    case ObjectKind::map:
        return MapRows::signature(project, static_cast<const KMap&>(object));
    case ObjectKind::camera:
        return CameraRows::signature(project, static_cast<const KCamera&>(object));
    case ObjectKind::canvas:
        return CanvasRows::signature(project, static_cast<const KCanvas&>(object));
    case ObjectKind::model:
        return ModelRows::signature(project, static_cast<const KModel&>(object));
    case ObjectKind::document:
        return DocumentRows::signature(static_cast<const KDocument&>(object));
    case ObjectKind::areaGrid:
    case ObjectKind::settingsList:
        return ShownItemsRows::signature(project, object);
    // The ids and names are joined in project order, so adding, removing, renaming or moving a
    // screen changes the string.
    case ObjectKind::tabItem: {
        QString names;
        for (const auto& screen : project.screens)
            names += screen->id.toString() + screen->name;
        return names;
    }
    default:
        return {};
    }
}

} // namespace kv
