#pragma once

// What the phone showed at a store revision, reduced to what a revision can change: everything
// around the form as one whole, and each field of the shown screen with its row. Two snapshots
// tell which part of the phone a revision really changed, so the canvas draws only that part
// again: the rows of the fields that changed and of those their change moved.

#include "core/models/objects/KScreen.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppPreference.h"
#include "core/models/project/AppSettings.h"
#include "core/models/project/DeviceSize.h"
#include "core/values/DatabaseSchema.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRectF>
#include <QSet>

#include <optional>
#include <vector>

namespace kv {

class ProjectStore;

struct StageSnapshot
{
    // Whatever lies outside the fields or reaches into many of them; any change here draws the
    // whole phone again.
    struct Surroundings
    {
        const void* project = nullptr;
        const void* screen = nullptr;
        bool preview = false;
        bool dark = false;
        DeviceSize size = DeviceSize::iPhone16;
        double scrollOffset = 0;
        std::optional<qint64> dropIndex;
        std::optional<QUuid> selectedObjectID;
        QSet<QUuid> selectionIDs;
        QString projectName;
        AppSettings appSettings;
        DatabaseSchema schema;
        QList<AppPreference> preferences;
        // The areas' values as they were (the areas themselves are shared, and change in place).
        std::vector<AppArea> areas;
        QList<QUuid> screenIDs;
        QString opener;
        QJsonArray chrome; // the screen's bars and their items, with whether each has a flow
        bool showNavigationBar = false;
        bool showTabBar = false;
        double spacing = 0;
        QStringList assets;
        QRectF column;

        bool operator==(const Surroundings&) const;
    };

    Surroundings around;
    QList<QUuid> fieldIDs;
    QList<QJsonObject> fieldCodes;
    QList<bool> fieldFlows;
    QList<QRectF> fieldRects; // in the coordinates of the phone's frame

    // The snapshot of the screen as the phone in `frame` shows it now.
    static StageSnapshot take(const ProjectStore& store, const KScreenPtr& shown, const QRectF& frame,
                              double scrollOffset, std::optional<qint64> dropIndex, bool dark);

    // The part of the phone, in the frame's coordinates, to draw again to go from `before` to
    // `after`: none when the whole phone must be drawn, an empty rectangle when nothing shown changed.
    static std::optional<QRectF> changedRect(const StageSnapshot& before, const StageSnapshot& after);
};

} // namespace kv
