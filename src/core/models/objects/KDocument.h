#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <optional>

namespace kv {

// Shows a document: an imported file, a web address, or the one named in a column of the row
// selected in another control of the screen. The file is only a name: whoever opens it resolves it
// inside the project's assets folder.
class KDocument : public KelvasterObject
{
public:
    KV_OBJECT_KIND(document)

    enum class Source { file, web, column };
    enum class LinkBehaviour { viewer, safari, app };
    // How a document is shown; worked out from its name, never stored.
    enum class Kind { pdf, html, markdown, text, image, office, unknown };

    Source source = Source::file;
    QString file;
    QString address;
    std::optional<QString> boundTable;
    QString column;
    std::optional<QUuid> sourceObjectID;
    QString caption;
    double height = 420;
    bool showsThumbnails = true;
    bool showsSearch = true;
    bool showsPageNumber = true;
    LinkBehaviour links = LinkBehaviour::viewer;

    explicit KDocument(QString name);
    KDocument(QString name, Source source, QString file = {}, QString address = {});

    // The kind of a file name or web address, by its extension (before any "?" query).
    static Kind kindForAddress(const QString& address);
    // Whether a document of the kind can link to pages beside it: a web page or a Markdown file.
    static bool linksToPages(Kind kind);
    // Whether the board shows a document of the kind as text: the pages that link, and plain text.
    static bool showsAsText(Kind kind);

    static std::shared_ptr<KDocument> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

template <> struct EnumTable<KDocument::Source>
{
    static constexpr auto rows = std::to_array<EnumRow<KDocument::Source>>({
        {KDocument::Source::file, u"File"},
        {KDocument::Source::web, u"Web address"},
        {KDocument::Source::column, u"Column of the selected row"},
    });
};
static_assert(tableIsInDeclarationOrder<KDocument::Source>());

template <> struct EnumTable<KDocument::LinkBehaviour>
{
    static constexpr auto rows = std::to_array<EnumRow<KDocument::LinkBehaviour>>({
        {KDocument::LinkBehaviour::viewer, u"Open in the viewer"},
        {KDocument::LinkBehaviour::safari, u"Open in Safari"},
        {KDocument::LinkBehaviour::app, u"Ask the app"},
    });
};
static_assert(tableIsInDeclarationOrder<KDocument::LinkBehaviour>());

template <> struct EnumTable<KDocument::Kind>
{
    static constexpr auto rows = std::to_array<EnumRow<KDocument::Kind>>({
        {KDocument::Kind::pdf, u"pdf"},
        {KDocument::Kind::html, u"html"},
        {KDocument::Kind::markdown, u"markdown"},
        {KDocument::Kind::text, u"text"},
        {KDocument::Kind::image, u"image"},
        {KDocument::Kind::office, u"office"},
        {KDocument::Kind::unknown, u"unknown"},
    });
};
static_assert(tableIsInDeclarationOrder<KDocument::Kind>());

} // namespace kv
