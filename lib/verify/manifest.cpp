/*
 * Converts manifest.json into a map from file name to raw digest bytes. parseManifest() works on
 * an all-or-nothing basis: the first bad entry ends it with a message in `error`, and `digests` is
 * written only after each entry has passed.
 */
#include "manifest_p.h"

#include <zentrin/passverifier.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace Zentrin {

static bool isHexDigits(const QString &text)
{
    // True for empty text as well, so the caller has to check the length itself.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
}

bool parseManifest(const QByteArray &json, ManifestDigests *digests, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("manifest.json is not valid JSON: %1 at offset %2")
                     .arg(parseError.errorString())
                     .arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("manifest.json is not a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    // Checked before anything is reserved or decoded, which bounds the work below.
    if (object.size() > PassVerifier::maximumManifestEntries) {
        *error = QStringLiteral("manifest.json lists %1 files, more than the limit of %2")
                     .arg(object.size())
                     .arg(PassVerifier::maximumManifestEntries);
        return false;
    }

    ManifestDigests result;
    result.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString name = it.key();
        // A file can't list its own digest, and the signature is made over the finished manifest.
        if (name == QLatin1String("manifest.json") || name == QLatin1String("signature")) {
            *error = QStringLiteral("manifest.json lists %1").arg(name);
            return false;
        }
        const QString hex = it.value().toString();
        // SHA-1 has 20 bytes, thus 40 digits, and SHA-256 has 32, thus 64. A value that isn't a
        // string reads as empty and fails here.
        if ((hex.size() != 40 && hex.size() != 64) || !isHexDigits(hex)) {
            *error = QStringLiteral("manifest.json has no SHA-1 or SHA-256 hex digest for \"%1\"").arg(name);
            return false;
        }
        // fromHex() silently skips characters that aren't hexadecimal, so the check above must
        // come first.
        result.insert(name, QByteArray::fromHex(hex.toLatin1()));
    }
    *digests = std::move(result);
    return true;
}

} // namespace Zentrin
