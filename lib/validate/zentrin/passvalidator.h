#ifndef ZENTRIN_PASSVALIDATOR_H
#define ZENTRIN_PASSVALIDATOR_H

#include <zentrin/validationreport.h>
#include <zentrin/zentrinvalidate_export.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

namespace Zentrin {

class PassValidatorPrivate;

/*!
    Tells what is wrong with a pass package and how badly: why it does not load, what
    its signature, pictures, catalogs and "pass.json" keys hold that Wallet or other
    readers refuse or show wrongly. It puts together what PassLoader, PassVerifier and
    the format's readers know.

    \code
    Zentrin::PassValidator validator;
    validator.addTrustAnchorsFromFile(u"AppleRootCA.pem"_s);
    for (const Zentrin::ValidationFinding &finding : validator.validateFile(fileName).findings())
        qInfo() << finding.severityName() << finding.code() << finding.place() << finding.message();
    \endcode

    The signature is checked as PassVerifier checks it, against the trust anchors given
    here; without anchors the chain is not judged, which the report says as information.
    Certificates are also judged at the reference time (the time of the call unless one
    is set), so that an intermediate certificate that has expired shows.

    Any bytes give a report, never a crash: work is bounded by the loader's and the
    verifier's limits, and by maximumFindings. Validation is a const operation and may
    run on several threads at once; adding anchors or setting the time may not run
    alongside it.
*/
class ZENTRINVALIDATE_EXPORT PassValidator
{
public:
    //! Findings kept per package; a report that would hold more ends with a
    //! "findings-truncated" information.
    static constexpr int maximumFindings = 500;
    //! Bytes of a package file that validateFile() reads.
    static constexpr qint64 maximumPackageSize = 64 * 1024 * 1024;

    PassValidator();
    //! Move-only: the anchors move along.
    PassValidator(PassValidator &&other) noexcept;
    //! Takes over the other's anchors and time.
    PassValidator &operator=(PassValidator &&other) noexcept;
    PassValidator(const PassValidator &) = delete;
    PassValidator &operator=(const PassValidator &) = delete;
    //! Destroys the object and what it owns.
    ~PassValidator();

    //! Adds the certificates of PEM text as trust anchors, as
    //! PassVerifier::addTrustAnchors() does, and returns how many it holds.
    int addTrustAnchors(const QByteArray &pem);
    //! The same for a PEM file; 0 when it cannot be read.
    int addTrustAnchorsFromFile(const QString &fileName);
    //! Certificates added so far, counting duplicates once.
    int trustAnchorCount() const;

    //! The moment certificates and dates are judged at besides the signing time; an
    //! invalid time (the default) means the time of each call.
    void setReferenceTime(const QDateTime &time);
    //! The time set, invalid when none is.
    QDateTime referenceTime() const;

    //! The report on a package's bytes.
    ValidationReport validate(const QByteArray &package) const;
    //! The report on a package file; a "package-unreadable" error when the file cannot
    //! be opened or is larger than the package bound.
    ValidationReport validateFile(const QString &fileName) const;

private:
    std::unique_ptr<PassValidatorPrivate> d;
};

} // namespace Zentrin

#endif
