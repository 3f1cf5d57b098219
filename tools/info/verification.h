#ifndef ZENTRIN_INFO_VERIFICATION_H
#define ZENTRIN_INFO_VERIFICATION_H

#include <zentrin/passes.h>
#include <zentrin/passverifier.h>

#include <QJsonObject>
#include <QString>

#include <memory>

// The --verify verdicts: each pass package, also each one inside a bundle,
// checked against the trust anchors given with --anchors.
class PassVerification
{
public:
    // False with a reason when the file holds no certificate.
    bool addTrustAnchors(const QString &fileName, QString *error);
    // Verifies a package file, or the package `entry` of a bundle file, and adds
    // the result to the pass's report as "verification". True when verified.
    bool addResult(const QString &fileName, const QString &entry, QJsonObject *passReport);

private:
    Zentrin::VerificationResult verify(const QString &fileName, const QString &entry);

    Zentrin::PassVerifier m_verifier;
    // The bundle of the previous call, so that its entries are read from one
    // copy.
    QString m_bundleFileName;
    std::unique_ptr<Zentrin::Passes> m_bundle;
};

// The "verification" member of a pass's report as text lines, indented like the
// rest of its summary; empty when the report has none.
QString verificationText(const QJsonObject &passReport);

#endif
