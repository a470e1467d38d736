// The keychain module (kelvaster-keychain.so): QtKeychain and what it brings are opened with the
// first secret read or written (storage/CredentialStore.cpp), not when a program starts. Each call
// waits for its job to finish.

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace {

// QtKeychain reports through a signal; the designer's keychain calls wait for the answer.
void runToEnd(QKeychain::Job& job)
{
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The answer as the program reads it: 0 done, 1 no such entry, 2 no keychain, 3 refused, 4 failed.
int outcome(const QKeychain::Job& job, QString& errorText, int& errorCode)
{
    errorCode = int(job.error());
    errorText = job.errorString();
    switch (job.error()) {
    case QKeychain::NoError:
        return 0;
    case QKeychain::EntryNotFound:
        return 1;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return 2;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return 3;
    default:
        return 4;
    }
}

} // namespace

// `operation`: 0 reads into `data`, 1 writes `data`, 2 removes.
extern "C" Q_DECL_EXPORT int kelvaster_keychain_run(int operation, const QString& service,
                                                    const QString& account, QByteArray& data,
                                                    QString& errorText, int& errorCode)
{
    if (operation == 0) {
        QKeychain::ReadPasswordJob job(service);
        job.setKey(account);
        runToEnd(job);
        data = job.binaryData();
        return outcome(job, errorText, errorCode);
    }
    if (operation == 1) {
        QKeychain::WritePasswordJob job(service);
        job.setKey(account);
        job.setBinaryData(data);
        runToEnd(job);
        return outcome(job, errorText, errorCode);
    }
    QKeychain::DeletePasswordJob job(service);
    job.setKey(account);
    runToEnd(job);
    return outcome(job, errorText, errorCode);
}
