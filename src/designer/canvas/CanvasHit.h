#pragma once

// One place on the drawn phone that takes a click: what it stands for, the object it belongs to
// and, for rows, tabs and cells, which one. The drawing pass records them in paint order, so the
// last one that contains a point is the one on top.

#include "core/models/objects/KelvasterObject.h"

#include <QDateTime>
#include <QRectF>
#include <QString>

namespace kv {

struct CanvasHit
{
    enum class Action {
        select,         // design mode: selects `object`
        back,           // the navigation bar's back button; `text` is its tooltip
        barButton,      // fires tapped on the bar button
        tab,            // selects tab `index` of the tab bar `object`
        button,         // fires tapped
        switchToggle,   // flips a switch
        textField,      // starts editing a one-line field
        textArea,       // starts editing a text area
        slider,         // a drag on the slider's track `track`
        stepperMinus,   // one step down
        stepperPlus,    // one step up
        menuPicker,     // opens the menu of options
        segment,        // chooses option `index`
        datePicker,     // opens the date editor
        listRow,        // row `index` of a list box
        listHeading,    // heading `index` of a list box
        boardRow,       // row `index` of a board or photo grid
        calendarArrow,  // `index` -1 or +1
        calendarMode,   // `index` is the mode
        calendarDay,    // `day`
        calendarEntry,  // entry row `index`
        areaCard,       // area card `index` of the grid `object`
        areaTab,        // tab `index` of the entered area
        areaExit,       // leaves the entered area
        settingsToggle, // flips the preference named `text`
        cardCancel,     // answers the pending confirmation with Cancel
        cardConfirm,    // confirms the pending confirmation
        alertOK,        // closes the alert
        flowBadge,      // design mode: opens the flow of `object` on the wiring board; `text` is its tooltip
        listScroll,     // the scrolling part of a list box, photo grid or calendar list: wheel and pull
        liveBoard,      // a map, 3D model or camera board that takes the pointer itself
    };

    QRectF rect;
    Action action = Action::select;
    KelvasterObjectPtr object;
    qint64 index = 0;
    QRectF track;
    double extent = 0; // a scrolling part: how far its content reaches beyond it, in points
    QString text;
    QDateTime day;
};

} // namespace kv
