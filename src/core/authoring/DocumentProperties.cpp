/*
 * Describes the properties a KDocument offers for editing, and the footer that explains them. The
 * source decides which further rows apply: the address belongs to a web source, the source control
 * and its column to a column source. Choosing a source control also sets the document's
 * boundTable, and the column row depends on that table, so the control has to be chosen before the
 * column.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KDocument.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"

namespace kv::prow {

namespace {

// The controls of the document's screen whose selected row can name the document: the table-bound
// kinds with a table, in form order.
QList<KelvasterObjectPtr> documentSourceCandidates(const KelvasterProject& project, const KelvasterObject& document)
{
    // Looks for the screen whose form holds this very document, then offers the table-bound
    // controls of that form alone. A document found on no screen gets an empty list.
    for (const auto& screen : project.screens) {
        if (!screen->scrollForm) continue;
        const auto& fields = screen->scrollForm->fields;
        // Compares addresses and not ids, so the caller must pass the object that lives in the
        // project; a copy would be found on no screen.
        if (std::none_of(fields.begin(), fields.end(),
                         [&](const KelvasterObjectPtr& field) { return field.get() == &document; }))
            continue;
        QList<KelvasterObjectPtr> candidates;
        for (const auto& field : fields)
            if (bindsTable(field->kind()) && boundTable(*field)) candidates.append(field);
        return candidates;
    }
    return {};
}

// choicesIn and read both go through this function, so the stored id comes out in exactly the same
// form as the matching choice: upper case, without braces.
QString documentIDText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

bool documentFrom(const KelvasterObject& o, KDocument::Source source)
{
    return propertyObject<KDocument>(o).source == source;
}

} // namespace

const QList<ObjectProperty>& documentProperties()
{
    // The rows are put together once, on the first call, because some need their members changed
    // after the helper has built them.
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty address = textRow<KDocument>(u"address"_qs, u"Address"_qs, &KDocument::address);
        // The lambda looks at the document each time it is called, so the answer follows the
        // source even though the row itself is built once.
        address.offeredAlone = [](const KelvasterObject& o) { return documentFrom(o, KDocument::Source::web); };

        ObjectProperty from{u"sourceObjectID"_qs, u"From"_qs, PropertyField::choice};
        from.placeholder = u"A list or a camera on this screen"_qs;
        from.offeredAlone = [](const KelvasterObject& o) { return documentFrom(o, KDocument::Source::column); };
        from.choicesIn = [](const KelvasterProject& project, const KelvasterObject& o) {
            QList<PropertyChoice> choices;
            for (const auto& candidate : documentSourceCandidates(project, o))
                choices.append({documentIDText(candidate->id), candidate->name, QString()});
            return choices;
        };
        from.read = [](const KelvasterObject& o) -> PropertyValue {
            // A document without a source control reads as empty text, which equals none of the
            // ids on offer.
            const auto& id = propertyObject<KDocument>(o).sourceObjectID;
            return id ? documentIDText(*id) : QString();
        };
        // The document reads the chosen control's table.
        from.write = [](KelvasterProject& project, KelvasterObject& o, const PropertyValue& value) -> Written {
            // Both checks come before the first change, so a value that is not text or not an id
            // leaves the document as it was.
            const auto text = propertyText(value);
            if (!text) return std::unexpected(text.error());
            const QUuid id = QUuid::fromString(*text);
            if (id.isNull()) return std::unexpected(u"That names no control."_qs);
            auto& document = propertyObject<KDocument>(o);
            document.sourceObjectID = id;
            // The old table is dropped before the search. If the new id matches no candidate, the
            // document is left without a table instead of keeping that of the former control.
            document.boundTable.reset();
            for (const auto& candidate : documentSourceCandidates(project, o))
                if (candidate->id == id) document.boundTable = boundTable(*candidate);
            return {};
        };

        ObjectProperty column = columnMenuRow<KDocument>(u"column"_qs, u"Column"_qs, &KDocument::column,
                                                         &KDocument::boundTable, u"Choose"_qs);
        // The column shares the condition of the From row: both apply only while the source is
        // column.
        column.offeredAlone = from.offeredAlone;
        // This second condition needs the project, because it asks whether the schema really has
        // the bound table. A document with no table, or with one the schema does not know, gets no
        // column row.
        column.offered = [](const KelvasterProject& project, const KelvasterObject& o) {
            return project.schema.table(propertyObject<KDocument>(o).boundTable).has_value();
        };
        return QList<ObjectProperty>{
            withExtra(choiceRow<KDocument>(u"source"_qs, u"Source"_qs, &KDocument::source,
                                           enumChoices<KDocument::Source>()),
                      PropertyExtra::documentFile),
            address,
            from,
            column,
            checkedOnItsScreen(textRow<KDocument>(u"caption"_qs, u"Header"_qs, &KDocument::caption)),
            flagRow<KDocument>(u"showsSearch"_qs, u"Shows"_qs, u"Search (PDF)"_qs, &KDocument::showsSearch),
            flagRow<KDocument>(u"showsPageNumber"_qs, QString(), u"Page number (PDF)"_qs,
                               &KDocument::showsPageNumber),
            choiceRow<KDocument>(u"links"_qs, u"Links"_qs, &KDocument::links,
                                 enumChoices<KDocument::LinkBehaviour>()),
            fillRow<KDocument>(u"Take the rest of the screen"_qs),
            heightRow<KDocument>(&KDocument::height),
        };
    }();
    return rows;
}

QString documentFooter()
{
    return u"Shows a PDF, HTML, Markdown, a picture, or — converted by LibreOffice where it is installed — Word, "
           u"Excel and PowerPoint files. A file is imported like a picture and travels with the project; a web address "
           u"is fetched; a column shows whatever file the selected row names. Opened, Page Changed and Link Tapped "
           u"are its events; Show Document, Go to Page, Find in Document and Print Document its steps. When Links "
           u"say \"Ask the app\", a tapped link becomes the document's Text and Link Tapped runs."_qs;
}

} // namespace kv::prow
