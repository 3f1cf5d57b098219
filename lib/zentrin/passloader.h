#ifndef ZENTRIN_PASSLOADER_H
#define ZENTRIN_PASSLOADER_H

#include <zentrin/pass.h>
#include <zentrin/zentrin_export.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace Zentrin {

class PassLoaderPrivate;

/*!
    Loads passes as Pass::fromFile() and Pass::fromData() do, and tells why a load
    failed, so that an application can show its user a reason. It logs the same
    warnings as those functions.

    \code
    Zentrin::PassLoader loader;
    std::unique_ptr<Zentrin::Pass> pass(loader.fromFile(fileName));
    if (!pass)
        showError(loader.errorString());
    \endcode

    Move-only; use one loader from one thread at a time.
*/
class ZENTRIN_EXPORT PassLoader
{
    Q_GADGET

public:
    //! Why a load failed; a Q_ENUM, so that QMetaEnum gives each value's name.
    enum class Error {
        //! The last load succeeded, or there was none.
        NoError,
        //! The file cannot be opened for reading.
        CannotOpen,
        //! The bytes are no ZIP archive.
        NotAZipArchive,
        //! A ZIP archive without a root "pass.json" file (and not a bundle).
        NoPassJson,
        //! "pass.json" is damaged, encrypted or compressed by a method the reader lacks.
        UnreadablePassJson,
        //! "pass.json" is larger than the reader's bound on one member (32 MiB), or
        //! holds more than 65536 objects and arrays or more than 1048576 values (keys
        //! counted), which the parser would spend hundreds of megabytes on.
        TooLarge,
        //! "pass.json" is not a JSON document, even after the trailing-comma repair.
        InvalidJson,
        //! "formatVersion" is above 1.
        UnsupportedFormatVersion,
        //! "pass.json" has none of the pass type members ("generic", "coupon", ...,
        //! or "posterGeneric").
        NoPassType,
        //! A bundle of passes (a ZIP archive of ".pkpass" members), not a pass.
        BundleNotPass,
    };
    Q_ENUM(Error)

    PassLoader();
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    PassLoader(PassLoader &&other) noexcept;
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    PassLoader &operator=(PassLoader &&other) noexcept;
    PassLoader(const PassLoader &) = delete;
    PassLoader &operator=(const PassLoader &) = delete;
    //! Destroys the object and what it owns.
    ~PassLoader();

    //! The pass, owned by the caller unless a parent is given; null on failure.
    Pass *fromFile(const QString &fileName, QObject *parent = nullptr);
    //! The same for a package's bytes, which the pass keeps; fails like fromFile(),
    //! without CannotOpen.
    Pass *fromData(const QByteArray &data, QObject *parent = nullptr);
    /**
        Loads the package that fills `size` bytes of the file from `offset` (the whole
        file for offset 0 and size -1; a stored member of a bundle otherwise) without
        keeping its bytes or the file open: the pass holds its parsed "pass.json",
        catalog and member names, and reads the file again whenever it is asked for
        more (pictures, rawData()), opening it for that read alone. Once the file is
        no longer the one loaded (another size, modification time or inode, or gone),
        those reads give nothing: null pictures and empty rawData(), never the bytes
        of another file. Fails like fromFile(), with CannotOpen also for a region
        beyond the file's end. The pass is owned by the caller unless a parent is given.
    */
    Pass *fromFileRegion(const QString &fileName, qint64 offset = 0, qint64 size = -1, QObject *parent = nullptr);
    /**
        Loads the package of a root entry of the bundle (ZIP archive) in a file without
        keeping its bytes or the file open, as fromFileRegion() does, for an entry
        compressed in the bundle: the pass holds its parsed "pass.json", catalog and
        member names, and whenever it is asked for more (pictures, rawData()) the entry
        is inflated from the file again for that read alone (at most 32 MiB, the bound
        on one member), then dropped. Once the file is no longer the one loaded, or the
        entry inflates to another size, those reads give null pictures and empty
        rawData(). Each later read inflates the whole entry, so a stored entry is better
        loaded with fromFileRegion() at Passes::entryRegion(), which reads in place.
        Fails like fromFile(), with CannotOpen also when the file holds no archive or no
        readable entry of that name. The pass is owned by the caller unless a parent is
        given.
    */
    Pass *fromBundleEntry(const QString &fileName, const QString &entryName, QObject *parent = nullptr);

    //! The languages, best first, whose catalog and localized pictures later loads use,
    //! as BCP 47 tags ("pt-BR", "zh-Hans-CN"; "_" is read as "-"). Within the tags of
    //! one language every tag is tried as given, then without its script or region, then
    //! the bare language; then the next language; "en" last. An empty list restores the
    //! default: the default locale's QLocale::uiLanguages() at each load.
    void setLanguages(const QStringList &languages);
    //! The languages set with setLanguages(); empty for the default.
    QStringList languages() const;

    //! Of the last load; NoError before the first.
    Error error() const;
    //! A short English sentence fragment saying why the last load failed, such as
    //! "pass.json cannot be read: it is encrypted"; empty after a successful load.
    QString errorString() const;

private:
    std::unique_ptr<PassLoaderPrivate> d;
};

} // namespace Zentrin

#endif
