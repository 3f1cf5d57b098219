// The verification example of the README, run by the tests on the signed samples:
// verifypass ANCHORS.pem PASS.pkpass prints the verdict and exits with 0 when verified.
#include <zentrin/passverifier.h>

#include <QDebug>
#include <QString>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const QString anchorFile = QString::fromLocal8Bit(argv[1]);
    const QString passFile = QString::fromLocal8Bit(argv[2]);

    //! [verify]
    Zentrin::PassVerifier verifier;
    verifier.addTrustAnchorsFromFile(anchorFile); // PEM; nothing is trusted by default
    const Zentrin::VerificationResult result = verifier.verifyFile(passFile);
    if (!result.isVerified()) {
        qWarning() << "not genuine:" << result.verdict() << result.reason();
        return 1;
    }
    qInfo() << "verified, signed by" << result.teamIdentifier() << "at" << result.signingTime();
    //! [verify]
    return 0;
}
