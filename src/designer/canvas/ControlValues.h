#pragma once

// What a control shows, chosen by the designer mode: in design the design object's own values
// and the sample rows of its bound table, in preview what the runtime holds for it. The
// renderers read their values only through these functions.

#include "core/models/objects/KDatePicker.h"
#include "core/models/rich/CanvasShape.h"
#include "core/models/rich/GanttTask.h"
#include "core/models/rich/MapPin.h"
#include "core/models/rich/ModelPart.h"
#include "designer/canvas/CanvasContext.h"

#include <QColor>
#include <QImage>
#include <QStringList>

namespace kv {

class KCanvas;
class KChart;
class KGantt;
class KMap;
class KModel;
class KPhotoGrid;
class KPicker;
class KSlider;
class KSwitch;
class KTextField;

struct ChartPoint
{
    qint64 id = 0;
    QString label;
    double value = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct PhotoTile
{
    qint64 id = 0;
    QString image;
    QString caption;
    bool operator==(const PhotoTile&) const = default;
};

class ControlValues
{
public:
    static QString shownText(const QUuid& control, const QString& designed, const CanvasContext& context);
    // White for an enabled field, the phone's fill for one that is not.
    static QColor fieldFill(const KelvasterObject& control, const CanvasContext& context);
    static QString dateText(const KDatePicker& picker);
    static QString dateText(KDatePicker::Mode mode, const QDateTime& date);
    static QStringList pickerOptions(const KPicker& picker, const CanvasContext& context);
    // The index of the shown option: the runtime's choice in preview, else the designed one.
    static qint64 shownIndex(const KPicker& picker, const CanvasContext& context);
    static bool switchState(const KSwitch& control, const CanvasContext& context);
    // The number a stepper or slider shows, inside its range.
    static double shownNumber(const KSlider& control, const CanvasContext& context);
    // How far along its range the value lies, 0 to 1; 0 when the range is empty.
    static double fraction(const KSlider& control, double value);
    // The value a drag to a share of the track sets; an empty range stays at its minimum.
    static double valueAt(const KSlider& control, double share);
    static QList<ChartPoint> chartPoints(const KChart& chart, const CanvasContext& context);
    // The picture of one of the project's assets by its file name; none when the name is no
    // asset or the file is no picture. Pictures read once are kept in the pixmap cache.
    static std::optional<QImage> assetPicture(const QString& name, const CanvasContext& context);
    static QList<PhotoTile> photoTiles(const KPhotoGrid& grid, const CanvasContext& context);
    static QList<CanvasShape> canvasShapes(const KCanvas& canvas, const CanvasContext& context);
    static QList<GanttTask> ganttTasks(const KGantt& gantt, const CanvasContext& context);
    static QList<MapPin> mapPins(const KMap& map, const CanvasContext& context);
    static QList<ModelPart> modelParts(const KModel& model, const CanvasContext& context);
    // The selected row of a board in preview; none in design.
    static std::optional<qint64> selectedRow(const KelvasterObject& control, const CanvasContext& context);
    // The text a field shows in preview, in its display form.
    static QString fieldText(const KTextField& field, const CanvasContext& context);
    // The stored form of what was typed into a field: canonical when it fits the field's type.
    static QString storedFieldText(const KTextField& field, const QString& typed);
    // The currency of the project's app settings.
    static QString currency(const CanvasContext& context);
};

} // namespace kv
