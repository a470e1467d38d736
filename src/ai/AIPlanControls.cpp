/*
 * Makes one control object from one plan field. A field enters through control(), which settles
 * its name, finds its kind in a fixed table of lower-case words and either constructs the object
 * on the spot or hands the field to a helper for the kinds that need more work. Optional values
 * the plan left out give way to defaults on the way, so a known kind yields a control however
 * little else the field holds. A blank name or an unknown kind word yields a null pointer, which
 * callers have to expect. The caller's notes list is only appended to.
 */
#include "ai/AIPlanBuilder.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDivider.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/values/TextRules.h"

namespace kv::AIPlanBuilder {

namespace {

using Field = AIDesigner::Plan::Field;

// The kind words a plan may use, lower-cased, with the control each one makes. Map, canvas,
// camera, document, 3D model and timer controls cannot come from a plan.
const QHash<QString, ObjectKind>& kindWords()
{
    // Keys have to be lower case, because control() lowers the plan's word before it looks here; a
    // key with a capital would not be found. Several words may lead to one kind, as "gantt",
    // "timeline" and "schedule" do. A kind added here also needs a case in the switch of
    // control(), or its fields come back null without a note.
    static const QHash<QString, ObjectKind> words{
        {u"label"_qs, ObjectKind::label},           {u"textfield"_qs, ObjectKind::textField},
        {u"textarea"_qs, ObjectKind::textArea},     {u"button"_qs, ObjectKind::button},
        {u"listbox"_qs, ObjectKind::listBox},       {u"picker"_qs, ObjectKind::picker},
        {u"datepicker"_qs, ObjectKind::datePicker}, {u"switch"_qs, ObjectKind::switchControl},
        {u"chart"_qs, ObjectKind::chart},           {u"photogrid"_qs, ObjectKind::photoGrid},
        {u"spacer"_qs, ObjectKind::spacer},         {u"divider"_qs, ObjectKind::divider},
        {u"slider"_qs, ObjectKind::slider},         {u"stepper"_qs, ObjectKind::slider},
        {u"imageview"_qs, ObjectKind::imageView},   {u"image"_qs, ObjectKind::imageView},
        {u"calendar"_qs, ObjectKind::calendar},     {u"gantt"_qs, ObjectKind::gantt},
        {u"timeline"_qs, ObjectKind::gantt},        {u"schedule"_qs, ObjectKind::gantt},
        {u"settings"_qs, ObjectKind::settingsList}, {u"settingslist"_qs, ObjectKind::settingsList},
        {u"areas"_qs, ObjectKind::areaGrid},        {u"areagrid"_qs, ObjectKind::areaGrid},
        {u"hub"_qs, ObjectKind::areaGrid},
    };
    return words;
}

QString lowered(const std::optional<QString>& word)
{
    // An absent word becomes an empty string, which equals none of the style words compared in
    // this file, so absent and unknown styles both end at the default.
    return word ? word->toLower() : QString();
}

// The entry of a column list at a position; the fallback when the list is absent or shorter.
QString columnAt(const Field& field, qsizetype index, const QString& fallback = {})
{
    // The fallback stands in for a missing position only. An entry that is present but empty stays
    // empty, which lets a plan skip a role in the middle of the list without shifting those after
    // it.
    return field.columns ? field.columns->value(index, fallback) : fallback;
}

// An optional sign and ASCII digits, nothing else, that fit 64 bits.
std::optional<qint64> wholeNumber(const QString& text)
{
    static const QRegularExpression pattern(u"^[+-]?[0-9]+$"_qs,
                                            QRegularExpression::UseUnicodePropertiesOption);
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    // The pattern does not limit the length, so the conversion has to report overflow: 20 nines
    // pass the pattern but not this check.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

KelvasterObjectPtr listBox(const Field& field, const QString& name)
{
    auto list = std::make_shared<KListBox>(name, field.table);
    // An absent heading list gives one column, "Column 1"; a list that is present but empty is
    // taken as it is.
    list->columnHeadings = field.columns.value_or(QStringList{u"Column 1"_qs});
    list->height = field.height.value_or(200);
    if (field.groupByColumn) {
        // Grouping is kept as a position, not a name, so the headings must be set before this
        // search. The match is exact: with headings "Name", "City" and the group "City" the
        // position is 1, while "city" finds nothing and the list's own default stays.
        const qsizetype position = list->columnHeadings.indexOf(*field.groupByColumn);
        if (position >= 0) list->groupByColumn = position;
    }
    list->fillsHeight = field.fills.value_or(false);
    return list;
}

KelvasterObjectPtr slider(const Field& field, const QString& name, const QString& kind)
{
    const double minimum = field.minimum.value_or(0);
    // The kind word is needed here because "slider" and "stepper" share one object kind. Either
    // the kind or the style word is enough to make a stepper.
    const auto style = kind == u"stepper" || lowered(field.style) == u"stepper" ? KSlider::Style::stepper
                                                                                : KSlider::Style::slider;
    auto slider = std::make_shared<KSlider>(name, field.caption.value_or(QString()));
    // Starting at the minimum keeps the first value on the scale: a range from 5 to 10 starts at
    // 5. An absent maximum leaves the one the slider was constructed with.
    slider->value = minimum;
    slider->minimum = minimum;
    if (field.maximum) slider->maximum = *field.maximum;
    slider->style = style;
    return slider;
}

KelvasterObjectPtr calendar(const Field& field, const QString& name)
{
    auto made = std::make_shared<KCalendar>(name, field.table);
    // The columns carry meaning by position: date, time, title, subtitle. With "Day", "At" and
    // "What" the subtitle column is empty.
    made->dateColumn = columnAt(field, 0);
    made->timeColumn = columnAt(field, 1);
    made->titleColumn = columnAt(field, 2);
    made->subtitleColumn = columnAt(field, 3);
    made->endTimeColumn.clear();
    made->mode = CalendarMode::month;
    made->height = 420;
    made->showsWeekNumbers = true;
    return made;
}

KelvasterObjectPtr gantt(const Field& field, const QString& name)
{
    auto made = std::make_shared<KGantt>(name, field.table);
    // Positions again carry the roles, but the first three fall back to usual names. The list
    // "Task", "From" gives the title column "Task", the start column "From", the end column "End",
    // and leaves group, progress and after empty.
    made->titleColumn = columnAt(field, 0, u"Title"_qs);
    made->startColumn = columnAt(field, 1, u"Start"_qs);
    made->endColumn = columnAt(field, 2, u"End"_qs);
    made->groupColumn = columnAt(field, 3);
    made->progressColumn = columnAt(field, 4);
    made->afterColumn = columnAt(field, 5);
    made->colorColumn.clear();
    made->lockedColumn.clear();
    made->fillsHeight = field.fills.value_or(false);
    return made;
}

KelvasterObjectPtr areaGrid(const Field& field, const QString& name)
{
    auto grid = std::make_shared<KAreaGrid>(name, QList<QUuid>(),
                                            lowered(field.style) == u"rows" ? KAreaGrid::Style::rows
                                                                            : KAreaGrid::Style::cards);
    // For this kind the column list holds no headings: its first entry is read as the number of
    // columns.
    const auto columns =
        field.columns && !field.columns->isEmpty() ? wholeNumber(field.columns->first()) : std::nullopt;
    // At least one column is kept. "3" gives 3, "0" and "-4" give 1, and a missing entry or a word
    // such as "two" gives 2.
    grid->columns = columns ? std::max<qint64>(*columns, 1) : 2;
    grid->showsSubtitle = field.showsSubtitle.value_or(true);
    return grid;
}

} // namespace

ButtonStyle buttonStyle(const std::optional<QString>& word)
{
    // Filled is the answer for an absent or unknown word, so a button's style never stops it from
    // being made.
    const QString lower = lowered(word);
    if (lower == u"tinted") return ButtonStyle::tinted;
    if (lower == u"plain") return ButtonStyle::plain;
    return ButtonStyle::filled;
}

KelvasterObjectPtr control(const Field& field, QStringList& notes)
{
    const QString name = trimSpacesAndTabs(field.name);
    // Tested before the kind, so a nameless field leaves no note even when its kind word is
    // unknown too.
    if (name.isEmpty()) return nullptr;
    const QString kind = field.kind.toLower();
    const auto found = kindWords().constFind(kind);
    if (found == kindWords().cend()) {
        // The note quotes the kind as the plan spelled it, not the lowered word used for the
        // search.
        notes.append(u"Left out \"%1\": there is no control called %2."_qs.arg(name, field.kind));
        return nullptr;
    }
    const QString caption = field.caption.value_or(QString());
    const bool fills = field.fills.value_or(false);

    switch (*found) {
    case ObjectKind::label:
        return std::make_shared<KLabel>(name, field.text.value_or(QString()),
                                        field.heading.value_or(false) ? KLabel::Style::heading
                                                                      : KLabel::Style::body);
    case ObjectKind::textField: {
        auto text = std::make_shared<KTextField>(name, field.placeholder.value_or(QString()), caption);
        text->isRequired = field.required.value_or(false);
        text->isSearch = lowered(field.style) == u"search";
        return text;
    }
    case ObjectKind::textArea:
        return std::make_shared<KTextArea>(name, field.placeholder.value_or(QString()), caption);
    case ObjectKind::button:
        // The title comes from the caption, else the text, else "Button". Only an absent value
        // moves on to the next; a caption that is present but empty is used.
        return std::make_shared<KButton>(name, field.caption.value_or(field.text.value_or(u"Button"_qs)),
                                         buttonStyle(field.style));
    case ObjectKind::listBox:
        return listBox(field, name);
    case ObjectKind::picker: {
        // Absent options give the two entries "One" and "Two"; a list that is present is taken
        // over, even an empty one.
        auto picker =
            std::make_shared<KPicker>(name, field.options.value_or(QStringList{u"One"_qs, u"Two"_qs}), caption);
        if (lowered(field.style) == u"segmented") picker->style = KPicker::Style::segmented;
        return picker;
    }
    case ObjectKind::datePicker:
        return std::make_shared<KDatePicker>(name, caption);
    case ObjectKind::switchControl:
        return std::make_shared<KSwitch>(name, caption);
    case ObjectKind::chart: {
        auto chart = std::make_shared<KChart>(
            name, field.table, field.labelColumn.value_or(QString()), field.valueColumn.value_or(QString()),
            lowered(field.style) == u"line" ? KChart::Style::line : KChart::Style::bar);
        chart->fillsHeight = fills;
        return chart;
    }
    case ObjectKind::photoGrid: {
        auto grid = std::make_shared<KPhotoGrid>(name, field.table, field.imageColumn.value_or(QString()),
                                                 field.captionColumn.value_or(QString()));
        grid->fillsHeight = fills;
        return grid;
    }
    case ObjectKind::spacer:
        return std::make_shared<KSpacer>(name);
    case ObjectKind::divider:
        return std::make_shared<KDivider>(name);
    case ObjectKind::slider:
        return slider(field, name, kind);
    case ObjectKind::imageView:
        // For an image the plan's text is the picture's name, not words to show.
        return std::make_shared<KImageView>(name, field.text.value_or(u"photo"_qs), 120, ImageShape::rounded);
    case ObjectKind::calendar:
        return calendar(field, name);
    case ObjectKind::gantt:
        return gantt(field, name);
    case ObjectKind::settingsList:
        return std::make_shared<KSettingsList>(name);
    case ObjectKind::areaGrid:
        return areaGrid(field, name);
    default:
        break;
    }
    return nullptr; // every kind of the word table is handled above
}

} // namespace kv::AIPlanBuilder
