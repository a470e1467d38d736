/*
 * Creates one manager on demand, parented to the application object; the QPointer turns null once
 * it is destroyed.
 */
#include "storage/SharedNetwork.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace kv {

QNetworkAccessManager& sharedNetwork()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

} // namespace kv
