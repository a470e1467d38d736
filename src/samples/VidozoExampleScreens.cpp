// The example's hand-made screens that read its tables: the overview with its figures and charts,
// the rate tables, the schedule of the jobs, the customers on a map and the tickets by due day.

#include "samples/VidozoExampleBuilder.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "samples/SampleScreenFrame.h"

namespace kv::VidozoExample {

namespace {

// Both charts of the overview share the month axis of RevenueByMonth and differ in the column they
// plot, so their months line up.
std::shared_ptr<KChart> revenueChart(const QString& name, const QString& valueColumn, KChart::Style style,
                                     const QString& caption, double height, const QString& tint)
{
    auto chart = std::make_shared<KChart>(name, u"RevenueByMonth"_qs, u"Month"_qs, valueColumn, style);
    chart->caption = caption;
    chart->height = height;
    chart->tint = tint;
    return chart;
}

} // namespace

// Adds one figure in two halves: the labels go into the controls, and the step that works out the
// number goes into the steps. The caller has to attach those steps to a handler, or the dash
// stays. The name "Customers" gives the labels LabelCustomers and LabelCustomersCaption, so it
// must be unique on its screen.
void addFigure(const QString& name, const QString& caption, const QString& table, const QString& column,
               AddUpMode mode, ColumnType type, QList<KelvasterObjectPtr>& controls,
               QList<ActionRulePtr>& steps)
{
    auto value = label(u"Label"_qs + name, u"—"_qs, KLabel::Style::big, type);
    controls.append(value);
    controls.append(label(u"Label"_qs + name + u"Caption"_qs, caption, KLabel::Style::quiet));
    auto step = ActionRule::make(ActionVerb::addUp);
    // Ties the step to the label just made, so the result lands above its own caption.
    step->targetObjectID = value->id;
    step->targetTable = table;
    step->resultColumn = column;
    step->option = rawText(mode);
    steps.append(step);
}

// Collects controls and steps side by side through addFigure, then hands the controls to the frame
// and the steps to the opening handler.
KScreenPtr overviewScreen()
{
    QList<KelvasterObjectPtr> controls{
        label(u"LabelOverviewHeading"_qs, u"The business today"_qs, KLabel::Style::heading)};
    QList<ActionRulePtr> steps;
    addFigure(u"Invoiced"_qs, u"Invoiced, all of it"_qs, u"Invoices"_qs, u"Gross"_qs, AddUpMode::total,
              ColumnType::amount, controls, steps);
    // Counting needs no amounts, so the count figures name the Number column and show their result
    // as text, while the totals carry the type of the column they add up.
    addFigure(u"OpenTickets"_qs, u"Service tickets"_qs, u"Tickets"_qs, u"Number"_qs, AddUpMode::howMany,
              ColumnType::text, controls, steps);
    addFigure(u"Customers"_qs, u"Customers"_qs, u"Customers"_qs, u"Number"_qs, AddUpMode::howMany,
              ColumnType::text, controls, steps);
    addFigure(u"HoursBooked"_qs, u"Hours booked on projects"_qs, u"TimeEntries"_qs, u"Hours"_qs,
              AddUpMode::total, ColumnType::decimal, controls, steps);
    controls.append(label(u"LabelOverviewCharts"_qs, u"Over the year"_qs, KLabel::Style::heading));
    controls.append(revenueChart(u"ChartRevenue"_qs, u"Revenue"_qs, KChart::Style::bar,
                                 u"Revenue by month"_qs, 230, u"0A6CFF"_qs));
    controls.append(revenueChart(u"ChartUnpaid"_qs, u"Unpaid"_qs, KChart::Style::line, u"Still unpaid"_qs,
                                 200, u"E11D48"_qs));
    auto screen = SampleScreenFrame::screen(u"Overview"_qs, u"Overview"_qs, false, controls);
    // Comes after the last addFigure call, since the handler is made from the steps gathered so
    // far. The figures are worked out on opening, not while the screen is built.
    screen->setHandler(EventHandler::make(ActionTrigger::opening, steps));
    return screen;
}

// Lays out a note, then a heading and a list for each table, and the disclaimer at the end.
// Sections and column headings are matched by position.
KScreenPtr rateScreen(const QString& screenName, const QString& title,
                      const QList<std::pair<QString, QString>>& sections,
                      const QList<QStringList>& columnHeadings, const QString& note)
{
    // Control names carry no spaces, so a title such as "Travel Rates" becomes "TravelRates" and
    // the note's label LabelTravelRatesNote.
    const QString t = QString(title).remove(u' ');
    QList<KelvasterObjectPtr> controls{label(u"Label"_qs + t + u"Note"_qs, note)};
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const auto& [table, heading] = sections[i];
        controls.append(label(u"Label"_qs + table + u"Heading"_qs, heading, KLabel::Style::heading));
        auto list = std::make_shared<KListBox>(u"ListBox"_qs + table, table);
        // A section without headings of its own falls back to the single column Item instead of
        // reading past the end of the list.
        list->columnHeadings = i < columnHeadings.size() ? columnHeadings[i] : QStringList{u"Item"_qs};
        list->height = 300;
        controls.append(list);
    }
    controls.append(label(u"Label"_qs + screenName + u"Disclaimer"_qs,
                          u"Common practice written down, not legal or tax advice. Check the current figures "
                          u"before you rely on them."_qs));
    auto screen = SampleScreenFrame::screen(t, title, false, controls);
    // Replaces the name the frame was given, so that the screen is found under exactly the name
    // the caller asked for, whatever its title.
    screen->name = screenName;
    return screen;
}

// The column names have to match those of the Jobs table. The job's detail screen may be null; the
// chart then still shows the jobs, but selecting one has no steps.
KScreenPtr scheduleScreen(const KScreenPtr& jobDetail)
{
    auto gantt = std::make_shared<KGantt>(u"GanttSchedule"_qs, u"Jobs"_qs);
    gantt->titleColumn = u"Title"_qs;
    gantt->startColumn = u"Start"_qs;
    gantt->endColumn = u"End"_qs;
    gantt->groupColumn = u"Trade"_qs;
    gantt->progressColumn = u"Progress"_qs;
    gantt->afterColumn = u"After"_qs;
    gantt->colorColumn = u"Colour"_qs;
    gantt->lockedColumn = u"Locked"_qs;
    gantt->scale = KGantt::Scale::weeks;
    gantt->caption = u"Every job, in the lane of its trade"_qs;
    gantt->height = 360;
    gantt->isDraggable = true;
    gantt->showsToday = true;
    gantt->fillsHeight = true;
    // The steps are built from the detail screen here and now, so that screen has to be made
    // before this one.
    if (jobDetail)
        gantt->setHandler(
            EventHandler::make(ActionTrigger::rowSelected, openRecordSteps(*gantt, *jobDetail)));
    auto moved = ActionRule::make(ActionVerb::showAlert);
    // This step just tells the user; it writes no dates itself.
    moved->stringValue = u"Moved. The dates are written into the job."_qs;
    gantt->setHandler(EventHandler::make(ActionTrigger::rowMoved, {moved}));
    auto hint = label(u"LabelScheduleHint"_qs,
                      u"Drag a bar to move it, its end to stretch it. Hold one to see what it waits for."_qs);
    return SampleScreenFrame::screen(u"Schedule"_qs, u"Schedule"_qs, false, {hint, gantt});
}

// Places customers by latitude and longitude and also names the address column. Without a detail
// screen the pins are shown, but selecting one opens no record.
KScreenPtr mapScreen(const KScreenPtr& customerDetail)
{
    auto map = std::make_shared<KMap>(u"MapCustomers"_qs, u"Customers"_qs);
    map->caption = u"Every customer"_qs;
    map->height = 420;
    map->latitudeColumn = u"Latitude"_qs;
    map->longitudeColumn = u"Longitude"_qs;
    map->addressColumn = u"Address"_qs;
    map->titleColumn = u"Name"_qs;
    map->subtitleColumn = u"City"_qs;
    // The columns and lists emptied here and below state that the map uses no colour column, no
    // fixed pins and no start place; the pins come from the Customers table.
    map->colorColumn.clear();
    map->style = KMap::Style::standard;
    map->showsUserLocation = true;
    map->fitsPins = true;
    map->showsRoute = false;
    map->pinsDraggable = false;
    map->pins.clear();
    map->startPlace.clear();
    map->fillsHeight = true;
    if (customerDetail)
        map->setHandler(
            EventHandler::make(ActionTrigger::rowSelected, openRecordSteps(*map, *customerDetail)));
    return SampleScreenFrame::screen(u"Map"_qs, u"Map"_qs, false, {map});
}

// Places each ticket on its due day. The two time columns are emptied because a ticket is shown by
// date alone, without a start or an end time.
KScreenPtr dueScreen(const KScreenPtr& ticketDetail)
{
    auto calendar = std::make_shared<KCalendar>(u"CalendarDue"_qs, u"Tickets"_qs);
    calendar->dateColumn = u"Due"_qs;
    calendar->timeColumn.clear();
    calendar->endTimeColumn.clear();
    calendar->titleColumn = u"Subject"_qs;
    calendar->subtitleColumn = u"Customer"_qs;
    calendar->mode = CalendarMode::month;
    calendar->height = 460;
    calendar->showsWeekNumbers = true;
    // As on the schedule and the map, the link to the record is made just when there is a detail
    // screen to open, since the pointer is dereferenced here.
    if (ticketDetail)
        calendar->setHandler(
            EventHandler::make(ActionTrigger::rowSelected, openRecordSteps(*calendar, *ticketDetail)));
    return SampleScreenFrame::screen(u"Due"_qs, u"Due"_qs, false, {calendar});
}

} // namespace kv::VidozoExample
