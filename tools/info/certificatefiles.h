#ifndef ZENTRIN_INFO_CERTIFICATEFILES_H
#define ZENTRIN_INFO_CERTIFICATEFILES_H

#include <QString>

// Why a file given for --anchors or --tls-ca gave no certificate: it cannot be read
// (with the system's reason, "not a regular file" for a FIFO), or holds no PEM
// certificate that can be read.
QString noCertificatesReason(const QString &fileName);

#endif
