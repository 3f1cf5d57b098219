#ifndef ZENTRIN_FILEREGIONDEVICE_P_H
#define ZENTRIN_FILEREGIONDEVICE_P_H

#include <QIODevice>
#include <QString>

namespace Zentrin {

// Bytes of a file, or of a region of it (a bundle's stored member), read from the file
// when asked for: neither the bytes nor a descriptor stay behind between reads, unless
// keepFileOpen() asks for that during a run of reads (a load, one member). The file is
// the one first opened while its size, modification time and inode stay: once it
// changed or vanished, every read fails and isStale() says so, so a reader gets no
// bytes rather than bytes of another file.
class FileRegionDevice : public QIODevice
{
public:
    // A region of `size` bytes from `offset`; size -1 for the rest of the file.
    FileRegionDevice(const QString &fileName, qint64 offset = 0, qint64 size = -1);
    ~FileRegionDevice() override;

    // Opens the file and takes its identity; false when it cannot be opened or the
    // region lies beyond its end.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

    QString fileName() const { return m_fileName; }
    qint64 offset() const { return m_offset; }
    // The file changed or vanished since open().
    bool isStale() const { return m_stale; }
    // While kept open, the descriptor stays between reads; closed when released.
    void keepFileOpen(bool keep);

    // Keeps the file open for the reads of one scope.
    class KeptOpen
    {
    public:
        explicit KeptOpen(QIODevice *device);
        ~KeptOpen();
        KeptOpen(const KeptOpen &) = delete;
        KeptOpen &operator=(const KeptOpen &) = delete;

    private:
        FileRegionDevice *m_device;
        bool m_wasKept = false;
    };

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Identity
    {
        qint64 size = -1;
        qint64 modifiedNanoseconds = 0;
        quint64 inode = 0;
        quint64 deviceId = 0;
        bool operator==(const Identity &other) const
        {
            return size == other.size && modifiedNanoseconds == other.modifiedNanoseconds && inode == other.inode
                && deviceId == other.deviceId;
        }
    };
    // The descriptor of the file as it was first opened, or -1.
    int descriptor();
    void release();

    QString m_fileName;
    qint64 m_offset;
    qint64 m_size;
    Identity m_identity;
    int m_fd = -1;
    bool m_keep = false;
    bool m_stale = false;
};

} // namespace Zentrin

#endif
