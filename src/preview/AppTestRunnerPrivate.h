#pragma once

// What the app test runner's parts share, for its own files only: names and texts compared as a
// person reads them, and a screen brought up as the played app shows it.

#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/PreviewRuntime.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace kv::apptest {

inline bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

inline bool holds(const QString& text, const QString& part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

inline QString withoutBlanks(QString text)
{
    text.remove(u' ');
    return text;
}

// Shows the screen as the played app would: a sheet over the screen on show, any other in its
// place.
QCoro::Task<> bringUp(std::shared_ptr<PreviewRuntime> runtime, std::shared_ptr<KelvasterProject> project,
                      std::shared_ptr<KScreen> screen);

} // namespace kv::apptest
