#ifndef ZENTRIN_REGULARFILE_H
#define ZENTRIN_REGULARFILE_H

#include <zentrin/zentrin_export.h>

#include <QFile>
#include <QString>

namespace Zentrin {

/*!
    A QFile that opens only regular files, and only for reading: what the library
    opens when it is given a file name (Pass::fromFile(), PassLoader::fromFile()).

    open() looks at what it opened, not at the name, which others may point elsewhere
    meanwhile: a FIFO, a socket or a device, also behind a symbolic link, is refused at
    once instead of being waited on or read without end. A refusal, like any failure,
    leaves the file closed with the reason in errorString() ("not a regular file").
    Once open it is an ordinary QFile: size(), read(), seek() and map() work on the
    file that was opened. fileName() stays the name it was given.

    \code
    Zentrin::RegularFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        qWarning() << "cannot read" << fileName << file.errorString();
    \endcode

    Like QFile, an object for one thread at a time.
*/
class ZENTRIN_EXPORT RegularFile : public QFile
{
    Q_OBJECT

public:
    //! A file without a name, not yet opened.
    explicit RegularFile(QObject *parent = nullptr);
    //! A file of that name, not yet opened.
    explicit RegularFile(const QString &fileName, QObject *parent = nullptr);
    //! Destroys the object and what it owns.
    ~RegularFile() override;

    //! Sets the name open() opens, while the file is closed (as QFile::setFileName()).
    void setFileName(const QString &fileName);

    /*!
        Opens the file for reading when it is a regular file. False, with the reason in
        errorString(), for a mode that writes, a name that cannot be opened, and
        anything but a regular file; true otherwise.
    */
    bool open(OpenMode mode) override;
    //! The name the file was made with, also while it is open.
    QString fileName() const override;

private:
    QString m_fileName;
};

} // namespace Zentrin

#endif
