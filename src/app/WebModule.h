#pragma once

// The document board's web engine is one of the program's own modules, kelvaster-web.so
// (platform/ProgramModule.h), opened when the board shows its first web page: the program does not
// load Qt WebEngine (and Chromium with it) at its start. When it cannot be opened, the board says
// where a web page is instead of showing it, as it does without an engine.

#include "designer/boards/WebPageView.h"
#include "platform/ProgramModule.h"

#include <QString>
#include <QStringList>

#include <expected>

namespace kv::WebModule {

// Opens the module from the first of `folders` that holds it, with every symbol it needs found; its
// maker of web page views, or a sentence saying why there is none.
std::expected<WebPageView::Maker, QString> open(const QStringList& folders = ProgramModule::folders());
// Installs, for the whole program, a maker that opens the module on the first web page, from the first
// of `folders` that holds it (none: the program's own, found then).
void install(const QStringList& folders = {});

} // namespace kv::WebModule
