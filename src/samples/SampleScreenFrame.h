#pragma once

// The frame every hand-made screen of the built-in samples shares.

#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KScreen.h"

namespace kv::SampleScreenFrame {

using BarButtons = QList<std::shared_ptr<KBarButton>>;

// "ScreenX" with "NavigationBarX" (the title, tint "007AFF", a back button) and "ScrollFormX"
// (spacing 14) holding the fields; the bar and form take `navigationSuffix` in place of X when
// one is given.
KScreenPtr screen(const QString& suffix, const QString& title, bool showTabBar,
                  QList<KelvasterObjectPtr> fields, BarButtons left = {}, BarButtons right = {},
                  const QString& navigationSuffix = {});

} // namespace kv::SampleScreenFrame
