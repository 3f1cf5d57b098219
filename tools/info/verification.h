#ifndef ZENTRIN_INFO_VERIFICATION_H
#define ZENTRIN_INFO_VERIFICATION_H

#include "reportwriter.h"

#include <zentrin/passverifier.h>

#include <QByteArray>
#include <QString>

// The --verify verdicts: each pass package, also each one inside a bundle,
// checked against the trust anchors given with --anchors.
class PassVerification
{
public:
    // False with a reason when the file holds no certificate.
    bool addTrustAnchors(const QString &fileName, QString *error);
    // Verifies the package file `fileName`, or, for a bundle entry, `packageData`,
    // and writes the result into the pass's report as "verification". True when verified.
    bool writeResult(const QString &fileName, const QByteArray &packageData, ReportWriter &writer);

private:
    Zentrin::PassVerifier m_verifier;
};

#endif
