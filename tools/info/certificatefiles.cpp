/*
 * Finds out why a file gave no certificate by opening it once more: if that fails, the error text
 * is the reason, and if it succeeds, the contents are named as the reason without being parsed
 * again here.
 */
#include "certificatefiles.h"

#include <zentrin/regularfile.h>

using namespace Qt::StringLiterals;

QString noCertificatesReason(const QString &fileName)
{
    Zentrin::RegularFile file(fileName);
    // The two-argument arg() fills both places in one pass. With two chained calls, a file name
    // that contains "%2" would have the error text put into it.
    if (!file.open(QIODevice::ReadOnly))
        return u"%1 cannot be read: %2"_s.arg(fileName, file.errorString());
    return u"%1 holds no readable PEM certificate"_s.arg(fileName);
}
