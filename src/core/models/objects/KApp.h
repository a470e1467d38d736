#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <QStringList>

namespace kv {

// The app as a whole: not on any screen; its handlers answer the app's own events.
class KApp : public KelvasterObject
{
public:
    KV_OBJECT_KIND(app)

    // What steps can read from the app object.
    enum class Fact { dark, sideways, online, battery, screen };

    explicit KApp(QString name);

    // "Dark", "Sideways", "Online", "Battery", "Screen".
    static const QStringList& factNames();

    static std::shared_ptr<KApp> decode(JsonReader& reader);
};

template <> struct EnumTable<KApp::Fact>
{
    static constexpr auto rows = std::to_array<EnumRow<KApp::Fact>>({
        {KApp::Fact::dark, u"Dark"},
        {KApp::Fact::sideways, u"Sideways"},
        {KApp::Fact::online, u"Online"},
        {KApp::Fact::battery, u"Battery"},
        {KApp::Fact::screen, u"Screen"},
    });
};
static_assert(tableIsInDeclarationOrder<KApp::Fact>());

} // namespace kv
