/*
 * Holds one maker for the whole program in a function-local static, built on first use, which
 * setMaker replaces and make calls.
 */
#include "designer/boards/WebPageView.h"

namespace kv {

namespace {

WebPageView::Maker& webPageMaker()
{
    static WebPageView::Maker maker;
    return maker;
}

} // namespace

void WebPageView::setMaker(Maker maker)
{
    webPageMaker() = std::move(maker);
}

bool WebPageView::canMake()
{
    return bool(webPageMaker());
}

WebPageView* WebPageView::make(QWidget* parent)
{
    return webPageMaker() ? webPageMaker()(parent) : nullptr;
}

} // namespace kv
