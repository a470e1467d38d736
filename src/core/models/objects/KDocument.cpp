/*
 * Stores where a document comes from and how its viewer looks, and works out from a name what kind
 * of document it is. The kind comes from the extension alone, without opening anything, and two
 * small predicates then group the kinds by how they behave. It is not written to JSON, so a change
 * to the extension table also takes effect for projects already saved.
 */
#include "core/models/objects/KDocument.h"

namespace kv {

KDocument::KDocument(QString name) : KelvasterObject(std::move(name)) {}

KDocument::KDocument(QString name, Source source, QString file, QString address)
    : KelvasterObject(std::move(name)), source(source), file(std::move(file)), address(std::move(address))
{
}

KDocument::Kind KDocument::kindForAddress(const QString& address)
{
    struct Extensions
    {
        Kind kind;
        std::initializer_list<const char16_t*> names;
    };
    // Extensions must be in lower case here, because the address is lowered before the comparison
    // and the match is exact.
    static const Extensions lookup[] = {
        {Kind::pdf, {u"pdf"}},
        {Kind::html, {u"html", u"htm"}},
        {Kind::markdown, {u"md", u"markdown"}},
        {Kind::text, {u"txt", u"rtf", u"csv"}},
        {Kind::image, {u"png", u"jpg", u"jpeg", u"heic", u"gif"}},
        {Kind::office, {u"docx", u"doc", u"xlsx", u"xls", u"pptx", u"ppt", u"pages", u"numbers", u"key"}},
    };
    const QString lower = address.toLower();
    // The kind is that of the file the address leads to: a query or a fragment is no part of its name.
    QStringView path = lower;
    // Cutting at both marks leaves the part before the earlier one. "Guide.PDF?v=1.2#top" becomes
    // "guide.pdf"; uncut, the last point would be the one in "1.2".
    for (const QChar stop : {u'#', u'?'})
        if (const qsizetype at = path.indexOf(stop); at >= 0) path = path.left(at);
    // Without a point lastIndexOf gives -1, so the whole path is compared: "readme" matches no
    // entry.
    const QStringView extension = path.mid(path.lastIndexOf(u'.') + 1);
    for (const auto& entry : lookup)
        for (const char16_t* name : entry.names)
            if (extension == QStringView(name)) return entry.kind;
    // Many web pages have no known extension in their address, so an unmatched one that starts
    // with "http" counts as a page.
    return lower.startsWith(u"http") ? Kind::html : Kind::unknown;
}

bool KDocument::linksToPages(Kind kind)
{
    return kind == Kind::html || kind == Kind::markdown;
}

bool KDocument::showsAsText(Kind kind)
{
    // Built on linksToPages, so a kind added there is shown as text as well.
    return linksToPages(kind) || kind == Kind::text;
}

std::shared_ptr<KDocument> KDocument::decode(JsonReader& r)
{
    auto document = std::make_shared<KDocument>(QString());
    // The fields of all three sources are read and written whichever one is chosen, so the
    // settings of the other two survive a save.
    document->source = r.enumeration(u"source", document->source);
    document->file = r.string(u"file");
    document->address = r.string(u"address");
    document->boundTable = r.optString(u"boundTable");
    document->column = r.string(u"column");
    document->sourceObjectID = r.optUuid(u"sourceObjectID");
    document->caption = r.string(u"caption");
    document->height = r.number(u"height", document->height);
    document->showsThumbnails = r.boolean(u"showsThumbnails", document->showsThumbnails);
    document->showsSearch = r.boolean(u"showsSearch", document->showsSearch);
    document->showsPageNumber = r.boolean(u"showsPageNumber", document->showsPageNumber);
    document->links = r.enumeration(u"links", document->links);
    document->decodeBase(r);
    return document;
}

void KDocument::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"source", source);
    w.set(u"file", file);
    w.set(u"address", address);
    w.setIfPresent(u"boundTable", boundTable);
    w.set(u"column", column);
    w.setIfPresent(u"sourceObjectID", sourceObjectID);
    w.set(u"caption", caption);
    w.set(u"height", height);
    w.set(u"showsThumbnails", showsThumbnails);
    w.set(u"showsSearch", showsSearch);
    w.set(u"showsPageNumber", showsPageNumber);
    w.set(u"links", links);
}

} // namespace kv
