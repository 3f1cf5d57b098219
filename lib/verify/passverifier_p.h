/*
 * Holds the OpenSSL trust store and the device-based check behind the public verifier, keeping
 * OpenSSL out of its header.
 */
#ifndef ZENTRIN_PASSVERIFIER_P_H
#define ZENTRIN_PASSVERIFIER_P_H

#include <zentrin/passverifier.h>

#include "openssl_p.h"

#include <QIODevice>

namespace Zentrin {

class VerificationResultPrivate;

class PassVerifierPrivate
{
public:
    PassVerifierPrivate();

    VerificationResult verify(QIODevice *device) const;

    X509StorePtr anchors;
};

} // namespace Zentrin

#endif
