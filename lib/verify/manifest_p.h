#ifndef ZENTRIN_MANIFEST_P_H
#define ZENTRIN_MANIFEST_P_H

#include <QByteArray>
#include <QHash>
#include <QString>

namespace Zentrin {

// The digests of "manifest.json" by file name: 20 bytes of SHA-1 or 32 of SHA-256.
using ManifestDigests = QHash<QString, QByteArray>;

// Parses "manifest.json": one JSON object whose members map file names to 40 or 64
// hex digits. Returns false with a reason when the text is anything else, lists
// more than PassVerifier::maximumManifestEntries names, or lists itself or the signature.
bool parseManifest(const QByteArray &json, ManifestDigests *digests, QString *error);

} // namespace Zentrin

#endif
