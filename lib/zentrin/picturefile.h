#ifndef ZENTRIN_PICTUREFILE_H
#define ZENTRIN_PICTUREFILE_H

#include <zentrin/zentrin_export.h>

#include <QByteArray>
#include <QList>
#include <QSharedDataPointer>
#include <QSize>
#include <QString>

namespace Zentrin {

class Pass;
class PictureFilePrivate;

/*!
    One picture file of a pass as its header describes it, read without decoding
    any pixels: what an inspector lists, at a small part of the cost of
    Pass::image(). An immutable, implicitly shared value.

    \code
    for (const Zentrin::PictureFile &file : Zentrin::PictureFile::list(*pass, u"strip"_s))
        qDebug() << file.name() << file.density() << file.pixelSize() << file.format();
    \endcode

    A file whose header cannot be read (damaged, encrypted, not a picture) has an
    invalid pixelSize() and an empty format(); one whose header reads may still fail
    to decode, which only Pass::image() finds out.
*/
class ZENTRIN_EXPORT PictureFile
{
public:
    /**
        The files Pass::image() chooses among for `baseName` ("strip"): "<name>.png" and
        "<name>@<n>x.png" in the place image() reads from (the root, else the best
        language folder), by density; empty when the pass has none. Reads each file's
        bytes, decodes none. Use from the pass's thread.
    */
    static QList<PictureFile> list(const Pass &pass, const QString &baseName);

    //! An empty file: no name, density 0, an invalid size.
    PictureFile();
    //! Copies share the file's data.
    PictureFile(const PictureFile &other);
    //! A moved-from file may only be assigned to or destroyed.
    PictureFile(PictureFile &&other) noexcept;
    //! Copies share the file's data.
    PictureFile &operator=(const PictureFile &other);
    //! A moved-from file may only be assigned to or destroyed.
    PictureFile &operator=(PictureFile &&other) noexcept;
    //! Releases the file's data when no copy holds it.
    ~PictureFile();

    //! The member's path in the package ("strip@2x.png", "de.lproj/logo.png").
    QString name() const;
    //! The density its name gives (1 for "strip.png", 2 for "strip@2x.png").
    int density() const;
    //! Width and height in pixels as the header gives them; invalid when it cannot be read.
    QSize pixelSize() const;
    //! The format the content shows ("png", "jpeg", ...), whatever the name says; empty when unknown.
    QByteArray format() const;

private:
    explicit PictureFile(PictureFilePrivate *d);
    QSharedDataPointer<PictureFilePrivate> d;
};

} // namespace Zentrin

#endif
