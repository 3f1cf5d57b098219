#ifndef ZENTRIN_ATOMICFILE_H
#define ZENTRIN_ATOMICFILE_H

#include <zentrin/zentrinupdate_export.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Zentrin {

/*!
    Replaces the file at filePath with contents so that a reader sees either the old
    file or the whole new one, also after a crash: the bytes go to a temporary file in
    the same folder, are flushed and synced to disk, and the temporary file is renamed
    over the old one. A symbolic link is followed and its target replaced. The new file
    keeps the old one's permissions (a new file gets the usual ones, after the umask).

    Returns false, with a short English reason in errorString when given, when any
    step fails; the old file is then untouched and no temporary file is left behind.

    \code
    QString error;
    if (!Zentrin::writeFileAtomically(fileName, result.newPackage(), &error))
        qWarning() << "Cannot save the update:" << error;
    \endcode
*/
ZENTRINUPDATE_EXPORT bool writeFileAtomically(const QString &filePath, const QByteArray &contents,
                                              QString *errorString = nullptr);

//! The same, and the new file's modification time set to modificationTime when valid
//! (before it replaces the old one).
ZENTRINUPDATE_EXPORT bool writeFileAtomically(const QString &filePath, const QByteArray &contents,
                                              const QDateTime &modificationTime, QString *errorString = nullptr);

} // namespace Zentrin

#endif
