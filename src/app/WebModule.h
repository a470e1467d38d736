#pragma once

// The document board's web engine is a module of its own, kelvaster-web.so, opened when the board
// shows its first web page: the program does not load Qt WebEngine (and Chromium with it) at its
// start. The module is looked for in the program's own folder (the build) and in the library folder
// of the installation beside it, never in the working folder. When it cannot be opened, the board
// says where a web page is instead of showing it, as it does without an engine.

#include "designer/boards/WebPageView.h"

#include <QString>
#include <QStringList>

#include <expected>

namespace kv::WebModule {

// The module's file name.
QString fileName();
// The folders the program looks in, first to last.
QStringList folders();
// Opens the module from the first of `folders` that holds it; its maker of web page views, or a
// sentence saying why there is none.
std::expected<WebPageView::Maker, QString> open(const QStringList& folders);
// Installs, for the whole program, a maker that opens the module on the first web page.
void install();

} // namespace kv::WebModule
