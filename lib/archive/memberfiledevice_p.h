#ifndef ZENTRIN_MEMBERFILEDEVICE_P_H
#define ZENTRIN_MEMBERFILEDEVICE_P_H

#include "fileregiondevice_p.h"

#include <QByteArray>
#include <QString>

namespace Zentrin {

// The uncompressed bytes of a root member of the archive in a file (a bundle's
// compressed entry), inflated from the file when asked for. While kept open (a load,
// one member read) they stay in memory; released, they go, so that between reads
// neither the bytes nor a descriptor stay behind. A member is bounded by
// ZipArchive::maximumMemberSize. The file is the one opened while its identity stays
// (see FileRegionDevice): once it changed or vanished, or the member no longer inflates
// to the size it had, every read fails and isStale() says so.
class MemberFileDevice : public FileBackedDevice
{
public:
    MemberFileDevice(const QString &fileName, const QString &memberName);
    ~MemberFileDevice() override;

    // Opens the file and inflates the member once, for its size; false when the file
    // cannot be opened, holds no archive, or the member is missing or cannot be read.
    bool open(OpenMode mode) override;
    void close() override;
    qint64 size() const override { return m_size; }
    bool isStale() const override { return m_stale || m_file.isStale(); }
    void keepFileOpen(bool keep) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    // The member's bytes in m_bytes; false when they cannot be had as they were.
    bool inflate();

    FileRegionDevice m_file;
    QString m_memberName;
    QByteArray m_bytes;
    qint64 m_size = -1;
    bool m_stale = false;
};

} // namespace Zentrin

#endif
