// The entry of the web module (kelvaster-web.so): the designer program opens the module when the
// document board shows its first web page (see app/WebModule.h), so the program does not load
// Qt WebEngine and Chromium at its start. The module finds the board's classes in the program.

#include "web/WebEnginePageView.h"

extern "C" Q_DECL_EXPORT kv::WebPageView* kelvaster_make_web_page_view(QWidget* parent)
{
    // The program's maker is the caller: it stays in place (replacing it here would destroy the
    // function that is running).
    static const bool prepared = [] {
        kv::WebEnginePageView::prepareEngine();
        return true;
    }();
    Q_UNUSED(prepared);
    return new kv::WebEnginePageView(parent);
}
