/*
 * Builds the camera's extra inspector rows from the project's capabilities, the bound table's
 * columns and the camera's own settings. Each builder returns null when its row has nothing to
 * offer, so a caller has to test the result before placing it. The buttons change nothing
 * themselves but call the store, which they hold by reference and which must outlive them.
 * signature() puts the conditions the builders test into one string.
 */
#include "designer/inspector/CameraRows.h"

#include "core/models/objects/KCamera.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/CameraCapture.h"
#include "designer/inspector/FittedLabel.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kv::CameraRows {

QStringList missingCaptureColumns(const KelvasterProject& project, const KCamera& camera)
{
    QStringList missing;
    const auto table = project.schema.table(camera.boundTable);
    // Without a table the list is empty, just as when no column is missing. A list with entries
    // therefore means a table was found, and columnsRow() relies on that when it dereferences the
    // binding.
    if (!table) return missing;
    const QStringList names = table->columnNames();
    // Case is ignored, so a column that differs from the wanted name only in its letter case
    // counts as present and is not offered again.
    for (const QString& wanted : CameraCapture::columnNames())
        if (!names.contains(wanted, Qt::CaseInsensitive)) missing.append(wanted);
    return missing;
}

QWidget* access(ProjectStore& store, QWidget* parent)
{
    if (store.project()->hasCapability(AppCapability::Kind::camera)) return nullptr;
    auto* box = new QWidget(parent);
    box->setObjectName(u"cameraAccess"_qs);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* declare = new ChromeButton(u"Declare camera access"_qs, u"camera.viewfinder"_qs, false,
                                     [&store] { store.declareCapability(AppCapability::Kind::camera); });
    declare->setObjectName(u"declareCamera"_qs);
    // The button is made without a parent; adding it to the layout below hands it to the holder.
    // The stretch after it takes up the spare width, so the button stays at the left at its own
    // size.
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(declare);
    line->addStretch(1);
    column->addWidget(new InspectorRow(u"Access"_qs, holder, box));
    auto* note = Theme::label(u"A camera control needs the Camera capability under App ▸ Access, or the phone "
                              u"refuses it with a message about the design."_qs,
                              Theme::font(Theme::Font::note), QColor(0xFF, 0x95, 0x00), box);
    note->setObjectName(u"cameraNote"_qs);
    note->setWordWrap(true);
    // The column layout has no margins, so the note brings its own at the sides.
    note->setContentsMargins(12, 0, 12, 0);
    column->addWidget(note);
    return box;
}

QWidget* columnsRow(ProjectStore& store, const KelvasterObjectPtr& camera, QWidget* parent)
{
    const auto& shown = static_cast<const KCamera&>(*camera);
    if (missingCaptureColumns(*store.project(), shown).isEmpty()) return nullptr;
    // The name is copied because the click comes later: the columns go to the table this row was
    // built for, even if the camera has been bound to another one since.
    const QString tableName = *shown.boundTable;
    auto* add = new ChromeButton(u"Add the capture columns"_qs, u"plus"_qs, false,
                                 [&store, tableName] { store.addCaptureColumns(tableName); });
    add->setObjectName(u"addCaptureColumns"_qs);
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(add);
    line->addStretch(1);
    return new InspectorRow(u"Columns"_qs, holder, parent);
}

QWidget* modelRow(ProjectStore& store, const KelvasterObjectPtr& camera, QWidget* parent)
{
    const auto& shown = static_cast<const KCamera&>(*camera);
    // The model matters only to the object detector, so the row is left out while the camera does
    // not look for objects, even if a model file is still set.
    if (!shown.looksFor.contains(KCamera::Detector::objects)) return nullptr;
    // Held weakly so that the buttons do not keep a deleted camera alive.
    const std::weak_ptr<KelvasterObject> held = camera;
    auto* holder = new QWidget;
    holder->setObjectName(u"cameraModel"_qs);
    // The model's name on a line of its own, shortened in the middle when it is too long for the row;
    // its buttons under it.
    auto* lines = new QVBoxLayout(holder);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    // An empty model file stands for the built-in classifier. The same test chooses the label
    // here, "Import…" or "Change…" on the first button, and whether "Remove" is there at all.
    const QString file = shown.modelFile.isEmpty() ? u"Apple's classifier"_qs : shown.modelFile;
    auto* name = FittedLabel::fileName(file, holder);
    name->setObjectName(u"modelFile"_qs);
    lines->addWidget(name);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    lines->addLayout(line);
    auto* import = new ChromeButton(shown.modelFile.isEmpty() ? u"Import…"_qs : u"Change…"_qs, u"cpu"_qs, false,
                                    [&store, held] {
                                        if (const auto object = held.lock())
                                            store.importMLModel(static_cast<KCamera&>(*object));
                                    },
                                    holder);
    import->setObjectName(u"importModel"_qs);
    line->addWidget(import);
    if (!shown.modelFile.isEmpty()) {
        // Removing writes an empty model file, which is the state the label above reads as the
        // built-in classifier.
        auto* remove = new ChromeButton(u"Remove"_qs, u"xmark"_qs, false,
                                        [&store, held] { store.setObjectProperty(held.lock(), u"modelFile", QString()); },
                                        holder);
        remove->setObjectName(u"removeModel"_qs);
        line->addWidget(remove);
    }
    line->addStretch(1);
    return new InspectorRow(u"Model"_qs, holder, parent);
}

// Joins the access flag, the missing columns, the object detector flag and the model file with
// bars. With access declared, no column missing, objects looked for and no model file, it reads
// "1||1|". The file name is included in full, not as a flag, because the model row shows it.
QString signature(const KelvasterProject& project, const KCamera& camera)
{
    return QString::number(project.hasCapability(AppCapability::Kind::camera)) + u'|' +
           missingCaptureColumns(project, camera).join(u',') + u'|' +
           QString::number(camera.looksFor.contains(KCamera::Detector::objects)) + u'|' + camera.modelFile;
}

} // namespace kv::CameraRows
