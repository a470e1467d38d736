/*
 * Creates and loads the app object and lists the names of its facts.
 */
#include "core/models/objects/KApp.h"

namespace kv {

KApp::KApp(QString name) : KelvasterObject(std::move(name)) {}

const QStringList& KApp::factNames()
{
    // Built on the first call and then kept, so the returned reference stays valid.
    static const QStringList names = [] {
        QStringList out;
        for (const Fact fact : allCases<Fact>())
            out.append(rawText(fact));
        return out;
    }();
    return names;
}

std::shared_ptr<KApp> KApp::decode(JsonReader& r)
{
    auto app = std::make_shared<KApp>(QString());
    app->decodeBase(r);
    return app;
}

} // namespace kv
