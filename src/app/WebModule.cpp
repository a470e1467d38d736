#include "app/WebModule.h"

#include "platform/SharedLibrary.h"

#include <cstdio>

namespace kv::WebModule {

std::expected<WebPageView::Maker, QString> open(const QStringList& folders)
{
    const auto path = ProgramModule::locate(u"web"_qs, folders);
    if (!path) return std::unexpected(path.error());
    // Every symbol is bound as it opens, so a module that does not fit the program fails here, not at
    // the first page. The module stays open when `library` goes (it is never closed): the views it
    // makes live until the program ends.
    SharedLibrary library(*path, u"The document board's web pages"_qs);
    WebPageView* (*kelvaster_make_web_page_view)(QWidget*) = nullptr;
    if (auto bound = library.bind({KV_LIBRARY_FUNCTION(kelvaster_make_web_page_view)}); !bound)
        return std::unexpected(bound.error());
    return WebPageView::Maker([make = kelvaster_make_web_page_view](QWidget* parent) { return make(parent); });
}

void install(const QStringList& folders)
{
    WebPageView::setMaker([folders](QWidget* parent) -> WebPageView* {
        static const std::expected<WebPageView::Maker, QString> maker = [&folders] {
            auto opened = open(folders.isEmpty() ? ProgramModule::folders() : folders);
            if (!opened)
                std::fprintf(stderr, "Web pages on the document board show their addresses: %s\n",
                             qPrintable(opened.error()));
            return opened;
        }();
        return maker ? (*maker)(parent) : nullptr;
    });
}

} // namespace kv::WebModule
