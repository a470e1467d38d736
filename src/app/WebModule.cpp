#include "app/WebModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>

namespace kv::WebModule {

QString fileName()
{
    return u"kelvaster-web.so"_qs;
}

QStringList folders()
{
    // The program's own folder, read from the system (not from the arguments).
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder, QDir(programFolder).filePath(QStringLiteral(KV_INSTALLED_MODULES))};
}

std::expected<WebPageView::Maker, QString> open(const QStringList& searched)
{
    using Make = WebPageView* (*)(QWidget*);
    for (const QString& folder : searched) {
        const QString path = QDir(folder).filePath(fileName());
        if (!QFileInfo(path).isFile()) continue;
        // Every symbol is bound as it opens, so a module that does not fit the program fails here, not
        // at the first page. It stays open when `library` goes (QLibrary unloads only when asked): the
        // views it makes live until the program ends.
        QLibrary library(QFileInfo(path).canonicalFilePath());
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load())
            return std::unexpected(u"The web engine module "_qs + path + u" could not be opened: "_qs +
                                   library.errorString());
        const auto make = reinterpret_cast<Make>(library.resolve("kelvaster_make_web_page_view"));
        if (!make) return std::unexpected(u"The web engine module "_qs + path + u" makes no web pages."_qs);
        return WebPageView::Maker([make](QWidget* parent) { return make(parent); });
    }
    return std::unexpected(u"The web engine module "_qs + fileName() + u" is not installed beside the program ("_qs +
                           searched.join(u", "_qs) + u")."_qs);
}

void install()
{
    WebPageView::setMaker([](QWidget* parent) -> WebPageView* {
        static const std::expected<WebPageView::Maker, QString> maker = [] {
            auto opened = open(folders());
            if (!opened)
                std::fprintf(stderr, "Web pages on the document board show their addresses: %s\n",
                             qPrintable(opened.error()));
            return opened;
        }();
        return maker ? (*maker)(parent) : nullptr;
    });
}

} // namespace kv::WebModule
