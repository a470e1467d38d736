#include "ai/AIPlanBuilder.h"

namespace kv::AIPlanBuilder {

const QHash<QString, QString>& verbTakes()
{
    static const QHash<QString, QString> table{
        {u"OpenScreen"_qs, u"screen"_qs},
        {u"PresentModal"_qs, u"screen — slides up over this one; needs a Cancel or Done bar button"_qs},
        {u"DismissModal"_qs, u"—"_qs},
        {u"GoBack"_qs, u"—"_qs},
        {u"GoToTab"_qs, u"screen — the screen whose tab to switch to"_qs},
        {u"AddRow"_qs, u"list"_qs},
        {u"DeleteSelectedRow"_qs, u"list"_qs},
        {u"SaveRecord"_qs, u"table"_qs},
        {u"UpdateRecord"_qs, u"table"_qs},
        {u"DeleteRecord"_qs, u"list, table"_qs},
        {u"LoadRecords"_qs, u"list, table"_qs},
        {u"LoadRelated"_qs, u"list — the related records for the record this screen shows"_qs},
        {u"FilterList"_qs, u"list, target — the search field whose text filters it"_qs},
        {u"SortList"_qs, u"list, column"_qs},
        {u"SetVariable"_qs,
         u"column — the name of a variable declared in `variables`, text — what to remember"_qs},
        {u"Calculate"_qs,
         u"target, text — a formula over the screen's field names, e.g. \"Quantity * Rate\"; the "
         u"result is written into the target field"_qs},
        {u"FillFormFromRow"_qs, u"list (the list, grid or calendar tapped), screen (the one to fill)"_qs},
        {u"ClearForm"_qs, u"—"_qs},
        {u"ShowAlert"_qs, u"text"_qs},
        {u"AddUp"_qs,
         u"target (a label or field for the answer), table, column — the one to add up, and optionally "
         u"`text` with the key value and the column it matches. Puts a total, a count or an average of "
         u"the rows that belong to what this screen shows."_qs},
        {u"MakeDocument"_qs,
         u"target — a document viewer or a field the file name goes into. Makes a PDF of this "
         u"screen: its title, its fields with their values, and a list on it as a table."_qs},
        {u"SetText"_qs, u"target, text"_qs},
        {u"ClearText"_qs, u"target"_qs},
        {u"SetEnabled"_qs, u"target, on"_qs},
        {u"SetVisible"_qs, u"target, on"_qs},
        {u"SetValue"_qs, u"target, on"_qs},
        {u"ToggleValue"_qs, u"target"_qs},
        {u"CopyToClipboard"_qs, u"text"_qs},
        {u"OpenURL"_qs, u"text — a full https:// address"_qs},
        {u"Share"_qs, u"text"_qs},
        {u"Translate"_qs,
         u"target (a label or field to write into), text (the name of the control whose text to "
         u"translate, or the text itself), column (the language to translate into as a code: en, "
         u"de, fr — or device)"_qs},
        {u"Summarize"_qs,
         u"target (a label or field), text (a control's name or the text), column (One sentence | "
         u"Three points | A paragraph)"_qs},
        {u"Rewrite"_qs,
         u"target (a label or field), text (a control's name or the text), column (Friendly | Formal "
         u"| Short | Corrected)"_qs},
        {u"Ask"_qs,
         u"target (a label), text (the question, or a control holding it), table (the table to answer "
         u"about, optional), column (One sentence | A number | Yes or no)"_qs},
        {u"Sentiment"_qs,
         u"target (a label or field), text (a control's name or the text) — writes −1 … 1"_qs},
        {u"DetectLanguage"_qs,
         u"target (a label or field), text (a control's name or the text) — writes a code like de or en"_qs},
        {u"Speak"_qs,
         u"text (a control's name or the text), column (the language code, or device) — reads it "
         u"aloud"_qs},
        {u"PlayHaptic"_qs, u"— a short buzz to confirm something happened"_qs},
        {u"FetchURL"_qs, u"target, text — reads a web address into a control"_qs},
        {u"PickPhoto"_qs, u"target — an ImageView. Needs the Photos capability."_qs},
        {u"PickContact"_qs, u"screen — fills that screen's fields. Needs Contacts."_qs},
        {u"AddToCalendar"_qs, u"target — a Calendar control. Needs the Calendar capability."_qs},
        {u"LoadCalendar"_qs, u"target — a Calendar control. Needs the Calendar capability."_qs},
        {u"UseLocation"_qs,
         u"target (a field or label to write into), column (Coordinates | Address | Latitude | "
         u"Longitude). Writes where the phone is. Needs the Location capability."_qs},
        {u"OpenDirections"_qs,
         u"list (a list whose selected row has Latitude/Longitude or Address columns) or "
         u"target (a field holding an address), column (Driving | Walking | Transit). Opens "
         u"Apple Maps. Needs Location."_qs},
        {u"ScheduleReminder"_qs,
         u"text (the message, or a control holding it), target (a date picker or a field "
         u"holding the time — \"09:30\", \"2026-09-07 09:30\", or minutes from now). Needs "
         u"the Notifications capability."_qs},
        {u"CancelReminders"_qs, u"— forgets every reminder. Needs Notifications."_qs},
        {u"LookUpPlace"_qs,
         u"target (a field or label to write into), text (an address, a coordinate, or a control "
         u"holding one), column (Coordinates | Address | Latitude | Longitude). Geocodes on the "
         u"phone; needs no capability."_qs},
        {u"OpenArea"_qs,
         u"area — the name of one of the app's areas. Tapping a hub tile already does this; use it "
         u"for a shortcut straight into an area."_qs},
        {u"LeaveArea"_qs, u"— comes back out of an area to the hub"_qs},
    };
    return table;
}

} // namespace kv::AIPlanBuilder
