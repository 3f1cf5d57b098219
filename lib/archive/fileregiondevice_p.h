#ifndef ZENTRIN_FILEREGIONDEVICE_P_H
#define ZENTRIN_FILEREGIONDEVICE_P_H

#include <QByteArray>
#include <QIODevice>
#include <QString>

struct stat;

namespace Zentrin {

// A device that reads its file only when asked for. During a run of reads (a load, one
// member) keepFileOpen() lets it keep what it needs between them.
class FileBackedDevice : public QIODevice
{
public:
    // While kept open, what a read needs stays between reads; dropped when released.
    virtual void keepFileOpen(bool keep) = 0;
    bool isKeptOpen() const { return m_keep; }
    // The file changed or vanished since open().
    virtual bool isStale() const = 0;

    bool isSequential() const override { return false; }

    // Keeps the file open for the reads of one scope; does nothing for other devices.
    class KeptOpen
    {
    public:
        explicit KeptOpen(QIODevice *device);
        ~KeptOpen();
        KeptOpen(const KeptOpen &) = delete;
        KeptOpen &operator=(const KeptOpen &) = delete;

    private:
        FileBackedDevice *m_device;
        bool m_wasKept = false;
    };

protected:
    qint64 writeData(const char *, qint64) override { return -1; }

    bool m_keep = false;
};

// Bytes of a file, or of a region of it (a bundle's stored member), read from the file
// when asked for: neither the bytes nor a descriptor stay behind between reads, unless
// keepFileOpen() asks for that during a run of reads (a load, one member). The file is
// the one first opened while its size, modification time and inode stay: once it
// changed or vanished, every read fails and isStale() says so, so a reader gets no
// bytes rather than bytes of another file.
class FileRegionDevice : public FileBackedDevice
{
public:
    // A region of `size` bytes from `offset`; size -1 for the rest of the file.
    FileRegionDevice(const QString &fileName, qint64 offset = 0, qint64 size = -1);
    ~FileRegionDevice() override;

    // Opens the file and takes its identity; false when it cannot be opened or the
    // region lies beyond its end.
    bool open(OpenMode mode) override;
    void close() override;
    qint64 size() const override { return m_size; }

    QString fileName() const { return m_fileName; }
    qint64 offset() const { return m_offset; }
    bool isStale() const override { return m_stale; }
    // While kept open, the descriptor stays between reads; closed when released.
    void keepFileOpen(bool keep) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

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
    // Reads of fewer bytes than this, while the file is kept open, read this many ahead:
    // small enough for the allocator's quick path, as a larger block cost more than the
    // reads it saved.
    static constexpr qint64 readAheadSize = 960;

    static Identity identityOf(const struct stat &status);
    // The descriptor of the file as it was first opened, or -1.
    int descriptor();
    // Reads `length` bytes of the region from `at`; false (and stale when the file
    // shrank) when it cannot.
    bool readFile(char *data, qint64 at, qint64 length);
    void release();

    QString m_fileName;
    qint64 m_offset;
    qint64 m_size;
    Identity m_identity;
    int m_fd = -1;
    bool m_stale = false;
    // Bytes read ahead from m_readAheadStart of the region, while kept open.
    QByteArray m_readAhead;
    qint64 m_readAheadStart = 0;
};

} // namespace Zentrin

#endif
