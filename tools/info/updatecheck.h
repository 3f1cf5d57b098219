#ifndef ZENTRIN_INFO_UPDATECHECK_H
#define ZENTRIN_INFO_UPDATECHECK_H

#include "reportwriter.h"

#include <zentrin/passupdater.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QNetworkAccessManager>
#include <QString>

#include <optional>

namespace Zentrin {
class Pass;
}

// The --check-update results: each pass's latest version fetched from its web
// service, with the package file's modification time as If-Modified-Since, written
// into the pass's report as "update"; with --apply an updated package file is
// replaced atomically and gets the server's Last-Modified as its time. Bundles are
// checked entry by entry but never rewritten.
struct UpdateCheckOptions
{
    QCommandLineOption checkUpdate;
    QCommandLineOption apply;
    QCommandLineOption allowHttp;
    QCommandLineOption tlsAuthority;
    QCommandLineOption allowServiceMove;
};

class UpdateCheck
{
public:
    UpdateCheck();

    static UpdateCheckOptions addOptions(QCommandLineParser &parser);
    // Sets up *check when --check-update is given, trusting the --anchors files; false
    // with a reason for a wrong command line (also an option of the check without it).
    static bool fromCommandLine(const QCommandLineParser &parser, const UpdateCheckOptions &options,
                                const QCommandLineOption &anchors, std::optional<UpdateCheck> *check, QString *error);

    void setApplying(bool applying) { m_applying = applying; }
    void setPlainHttpAllowed(bool allowed) { m_updater.setPlainHttpAllowed(allowed); }
    // --allow-service-move: updates may move the web service elsewhere without verifying.
    void setServiceMoveAllowed(bool allowed) { m_updater.setServiceMoveAllowed(allowed); }
    // --tls-ca: trusts the authorities of a PEM file besides the system's. False with a
    // reason when it holds no certificate.
    bool addAuthorities(const QString &fileName, QString *error);
    // --anchors: updates must verify against these.
    bool addTrustAnchors(const QString &fileName, QString *error);

    // Checks one pass, of the package file `fileName` or of an entry of that bundle,
    // and writes the result. True when the check completed: updated (and applied, when
    // applying a package file), not modified, or no service.
    bool writeResult(const QString &fileName, bool inBundle, const Zentrin::Pass &pass, ReportWriter &writer);

private:
    QNetworkAccessManager m_manager;
    Zentrin::PassUpdater m_updater;
    bool m_applying = false;
};

#endif
