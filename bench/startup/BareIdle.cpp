// The peer of the idle store program: links the Qt modules a program on the store uses (Widgets,
// Network, Concurrent) and does nothing.

#include <QNetworkAccessManager>
#include <QThreadPool>
#include <QWidget>
#include <QtConcurrent/QtConcurrent>

int main()
{
    static void (QWidget::* volatile shown)() = &QWidget::show;
    static QNetworkReply* (QNetworkAccessManager::* volatile fetched)(const QNetworkRequest&) =
        &QNetworkAccessManager::get;
    static QThreadPool* (*volatile pool)() = &QThreadPool::globalInstance;
    return shown && fetched && pool ? 0 : 1;
}
