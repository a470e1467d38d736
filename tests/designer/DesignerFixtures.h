#pragma once

// Small projects for the designer's tests.

#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"

namespace kv::test {

// A project with one screen per name, each screen with the given controls (kind, name) on its form.
inline KelvasterProjectPtr
projectWith(const QList<std::pair<QString, QList<std::pair<ObjectKind, QString>>>>& screens)
{
    KelvasterProject::Parts parts;
    for (const auto& [name, controls] : screens) {
        auto screen = KScreen::make(name, name);
        for (const auto& [kind, control] : controls)
            screen->scrollForm->append(KelvasterObjectFactory::makeNew(kind, control));
        parts.screens << screen;
    }
    if (!parts.screens.isEmpty()) parts.startScreenID = parts.screens.first()->id;
    return KelvasterProject::make(u"Orders"_qs, u"com.example.orders"_qs, parts);
}

} // namespace kv::test
