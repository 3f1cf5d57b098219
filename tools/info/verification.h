#ifndef ZENTRIN_INFO_VERIFICATION_H
#define ZENTRIN_INFO_VERIFICATION_H

#include "packagereader.h"

#include <zentrin/passverifier.h>

#include <QJsonObject>
#include <QString>

// The --verify verdicts: each pass package, also each one inside a bundle,
// checked against the trust anchors given with --anchors.
class PassVerification
{
public:
    // False with a reason when the file holds no certificate.
    bool addTrustAnchors(const QString &fileName, QString *error);
    // Verifies the package file `fileName`, or the bundle entry `loaded` came from,
    // and adds the result to the pass's report as "verification". True when verified.
    bool addResult(const QString &fileName, const LoadedPass &loaded, QJsonObject *passReport);

private:
    Zentrin::PassVerifier m_verifier;
};

// The "verification" member of a pass's report as text lines, indented like the
// rest of its summary; empty when the report has none.
QString verificationText(const QJsonObject &passReport);

#endif
