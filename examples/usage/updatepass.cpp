// Checks a pass file for an update from the pass's web service and applies it:
// updatepass PASS.pkpass [AUTHORITY.pem]. Prints each change, or "not modified";
// exits with 1 when the check fails. The tests run it against a server of their own,
// whose certificate the authority file vouches for.
#include <zentrin/atomicfile.h>
#include <zentrin/pass.h>
#include <zentrin/passupdater.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSslConfiguration>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromFile(fileName));
    if (!pass)
        return 1;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (argc > 2)
        tls.addCaCertificates(QString::fromLocal8Bit(argv[2]));

    //! [update]
    QNetworkAccessManager network;
    Zentrin::PassUpdater updater(&network);
    updater.setSslConfiguration(tls); // the system's authorities, and one's own if need be
    // The file's time stands for the version it holds, so an unchanged pass costs a 304.
    const QDateTime lastModified = QFileInfo(fileName).lastModified();
    updater.fetchUpdate(*pass, lastModified).then(&app, [&](const Zentrin::UpdateResult &result) {
        if (result.status() == Zentrin::UpdateResult::Updated) {
            for (const Zentrin::PassChange &change : result.changes())
                std::printf("%s: %s -> %s (%s)\n", qPrintable(change.key()), qPrintable(change.oldText()),
                            qPrintable(change.newText()), qPrintable(change.message()));
            // A temporary file beside it, synced, then renamed over it; its time the server's.
            QString error;
            if (!Zentrin::writeFileAtomically(fileName, result.newPackage(), result.lastModified(), &error))
                std::printf("not saved: %s\n", qPrintable(error));
        } else if (result.status() == Zentrin::UpdateResult::NotModified) {
            std::printf("not modified\n");
        } else {
            std::printf("%s\n", qPrintable(result.errorString())); // never holds the token
        }
        app.exit(result.status() == Zentrin::UpdateResult::Failed ? 1 : 0);
    });
    return app.exec();
    //! [update]
}
