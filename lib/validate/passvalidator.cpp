/*
 * Validates a pass package by running the checks in a fixed sequence and gathering their findings
 * into one report. The bytes are first loaded with PassLoader to learn why a load fails, then
 * opened again as a ZIP archive whose directory the file checks read. What is read from
 * "pass.json" travels in one PassJson, together with the style key and the moment that counts as
 * now. The key checks need a readable object, while pictures, catalogs and signature are checked
 * without one.
 */
#include "passvalidator_p.h"

#include "checks_p.h"
#include "ziparchive_p.h"

#include <zentrin/passloader.h>
#include <zentrin/regularfile.h>

#include <QBuffer>
#include <QJsonDocument>

namespace Zentrin {

namespace {

// The load failures that end validation, and those that the checks of "pass.json"
// report themselves in more detail.
bool reportLoadError(const PassLoader &loader, Findings &findings)
{
    const QString place = QStringLiteral("pass.json");
    const QString reason = QStringLiteral("the pass cannot be loaded: %1").arg(loader.errorString());
    // The result says whether validation goes on, not whether the load worked. Without a default
    // label, a compiler can warn about an Error value that has no case here.
    switch (loader.error()) {
    case PassLoader::Error::NoError:
    case PassLoader::Error::UnsupportedFormatVersion:
    case PassLoader::Error::NoPassType:
        return true;
    case PassLoader::Error::CannotOpen:
    case PassLoader::Error::NotAZipArchive:
        findings.add(Rules::PackageUnreadable, QString(), reason);
        return false;
    case PassLoader::Error::BundleNotPass:
        findings.add(Rules::PackageIsBundle, QString(), reason);
        return false;
    case PassLoader::Error::NoPassJson:
        findings.add(Rules::PassJsonMissing, place, reason);
        // Reported, but validation goes on, so the pictures, catalogs and signature of such a
        // package are still examined.
        return true;
    case PassLoader::Error::UnreadablePassJson:
        findings.add(Rules::PassJsonUnreadable, place, reason);
        return true;
    case PassLoader::Error::TooLarge:
        findings.add(Rules::PassJsonTooLarge, place, reason);
        return true;
    case PassLoader::Error::InvalidJson:
        findings.add(Rules::PassJsonInvalid, place, reason);
        return true;
    }
    return true;
}

// "pass.json" as an object, as strictly as JSON reads it; the loader's repaired reading,
// with a warning, when only that one reads it (`loads`: the loader took the package).
std::optional<QJsonObject> readPassJson(const QByteArray &package, const ZipDirectory *root, bool loads,
                                        Findings &findings)
{
    const QString place = QStringLiteral("pass.json");
    const ZipEntry *entry = root->file(place);
    if (!entry)
        return std::nullopt;
    QByteArray bytes = entry->read();
    // The mark is cut off so that the strict parser judges the rest by itself; the byte offset in
    // a later message therefore counts from after these three bytes.
    if (bytes.startsWith("\xef\xbb\xbf")) {
        findings.add(Rules::PassJsonByteOrderMark, place,
                     QStringLiteral("pass.json begins with a byte-order mark, which JSON does not allow and other "
                                    "readers refuse"));
        bytes.remove(0, 3);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        return document.object();
    if (!loads)
        return std::nullopt;
    findings.add(Rules::PassJsonRepaired, place,
                 QStringLiteral("pass.json is not valid JSON (%1 at byte %2); this reader repairs a trailing comma, "
                                "other readers refuse it")
                     .arg(error.errorString())
                     .arg(error.offset));
    // Loaded again rather than kept from the first load, so that a large "pass.json" is
    // never held twice.
    const std::unique_ptr<Pass> loaded(PassLoader().fromData(package));
    return loaded ? std::optional(loaded->passJson()) : std::nullopt;
}

// Gives the one style key the pass carries, or an empty string when it has none or several of the
// five. posterGeneric counts only when none of the five is present: with "generic" beside it the
// result is "generic", while "coupon" and "generic" together give an empty string.
QString styleKeyOf(const QJsonObject &pass)
{
    QString styleKey;
    for (const char *key : { "boardingPass", "coupon", "eventTicket", "generic", "storeCard" }) {
        if (pass.contains(QLatin1String(key))) {
            if (!styleKey.isEmpty())
                return {};
            styleKey = QLatin1String(key);
        }
    }
    if (styleKey.isEmpty() && pass.contains(QLatin1String("posterGeneric")))
        styleKey = QStringLiteral("posterGeneric");
    return styleKey;
}

} // namespace

ValidationReport PassValidatorPrivate::validate(const QByteArray &package) const
{
    Findings findings;
    PassLoader loader;
    // The loaded pass is dropped at the end of this statement; only the success and the error kept
    // in the loader are used.
    const bool loads = std::unique_ptr<Pass>(loader.fromData(package)) != nullptr;
    if (!reportLoadError(loader, findings))
        return ValidationReport(findings.take());

    // The archive works through a pointer to the buffer, so the buffer is declared first and
    // destroyed last; root comes from the archive and is used until the last check.
    QBuffer buffer;
    buffer.setData(package);
    buffer.open(QIODevice::ReadOnly);
    ZipArchive archive(&buffer);
    if (!archive.open(QIODevice::ReadOnly)) {
        findings.add(Rules::PackageUnreadable, QString(), QStringLiteral("the package is not a ZIP archive"));
        return ValidationReport(findings.take());
    }
    if (const QString ambiguity = archive.ambiguity(); !ambiguity.isEmpty()) {
        findings.add(Rules::PackageAmbiguous, QString(),
                     QStringLiteral("ZIP readers could read the package differently: %1").arg(ambiguity));
    }
    const ZipDirectory *root = archive.directory();

    PassJson pass;
    // Taken once, so that the checks given this pass share one moment even if the clock moves on
    // meanwhile.
    pass.now = referenceTime.isValid() ? referenceTime.toUTC() : QDateTime::currentDateTimeUtc();
    // When nothing can be read, the catalog and signature checks below still get the pass, with
    // its time set but no object or style key filled in.
    if (const std::optional<QJsonObject> object = readPassJson(package, root, loads, findings)) {
        pass.object = *object;
        pass.styleKey = styleKeyOf(pass.object);
        checkIdentity(pass, findings);
        checkFields(pass, findings);
        checkColors(pass, findings);
        checkBarcodes(pass, findings);
        checkRelevance(pass, findings);
        checkWebService(pass, findings);
        checkNewerKeys(pass, findings);
    }
    checkPictures(root, findings);
    checkCatalogs(root, pass, findings);
    checkSignature(package, root, pass, verifier, findings);
    return ValidationReport(findings.take());
}

PassValidator::PassValidator()
    : d(std::make_unique<PassValidatorPrivate>())
{ }

// Defaulted here because unique_ptr needs the complete PassValidatorPrivate to delete it. A
// moved-from validator holds no private object, so it may only be assigned to or destroyed.
PassValidator::PassValidator(PassValidator &&other) noexcept = default;
PassValidator &PassValidator::operator=(PassValidator &&other) noexcept = default;
PassValidator::~PassValidator() = default;

int PassValidator::addTrustAnchors(const QByteArray &pem)
{
    return d->verifier.addTrustAnchors(pem);
}

int PassValidator::addTrustAnchorsFromFile(const QString &fileName)
{
    return d->verifier.addTrustAnchorsFromFile(fileName);
}

int PassValidator::trustAnchorCount() const
{
    return d->verifier.trustAnchorCount();
}

// An invalid time, such as QDateTime(), makes each validation use the current clock again.
void PassValidator::setReferenceTime(const QDateTime &time)
{
    d->referenceTime = time;
}

QDateTime PassValidator::referenceTime() const
{
    return d->referenceTime;
}

ValidationReport PassValidator::validate(const QByteArray &package) const
{
    return d->validate(package);
}

ValidationReport PassValidator::validateFile(const QString &fileName) const
{
    RegularFile file(fileName);
    const auto unreadable = [](const QString &reason) {
        return ValidationReport(
            { ValidationFinding(Rules::PackageUnreadable.severity, QString::fromLatin1(Rules::PackageUnreadable.code),
                                QString(), reason) });
    };
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(QStringLiteral("the file cannot be opened: %1").arg(file.errorString()));
    // Asked before readAll() so that an oversized file is not read into memory; a file of exactly
    // the limit is accepted.
    if (file.size() > maximumPackageSize) {
        return unreadable(QStringLiteral("the file has %1 bytes, more than the limit of %2")
                              .arg(file.size())
                              .arg(maximumPackageSize));
    }
    return d->validate(file.readAll());
}

} // namespace Zentrin
