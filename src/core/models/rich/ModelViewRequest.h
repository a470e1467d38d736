#pragma once

#include "core/models/rich/ModelView.h"

#include <QtGlobal>

namespace kv {

// Asks a model control's stage to turn to a view; the serial makes asking twice for the same view a
// new request.
struct ModelViewRequest
{
    ModelView view = ModelView::iso;
    qint64 serial = 0;

    bool operator==(const ModelViewRequest&) const = default;
};

} // namespace kv
