#ifndef ZENTRIN_TESTS_RAWZIP_H
#define ZENTRIN_TESTS_RAWZIP_H

#include <QByteArray>
#include <QList>

// Writes ZIP archives header by header, so that a fixture can say what its data
// does not: sizes that lie, more entries than a 16-bit count holds, a small member
// that inflates to gigabytes. Everything a member declares can be changed before build().
class RawZip
{
public:
    struct Member
    {
        QByteArray name;
        QByteArray data; // the bytes as stored in the archive
        quint16 method = 0; // 0 stored, 8 deflated
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 uncompressedSize = 0;
        QByteArray localName; // the local header's name when it differs from `name`
        // Bytes written before the local header; the offsets still point at the header.
        QByteArray before;
        // A data descriptor after the data (general purpose flag 3), the local header
        // then holding zero CRC and sizes, as streaming writers leave them.
        bool dataDescriptor = false;
        quint32 descriptorCrc = 0;
        quint32 descriptorCompressedSize = 0;
        quint32 descriptorUncompressedSize = 0;
    };

    static Member stored(const QByteArray &name, const QByteArray &bytes);
    static Member deflated(const QByteArray &name, const QByteArray &bytes);
    // `size` zero bytes, deflated without ever holding them: about a thousandth of `size`.
    static Member deflatedZeros(const QByteArray &name, quint32 size);
    // The member with a data descriptor that repeats its CRC and sizes.
    static Member withDataDescriptor(Member member);

    RawZip &add(const Member &member);
    // Bytes written between the last member and the central directory.
    RawZip &setBytesBeforeDirectory(const QByteArray &bytes);
    // Uses the Zip64 end records when there are more entries than 65535.
    QByteArray build() const;

private:
    QList<Member> m_members;
    QByteArray m_beforeDirectory;
};

#endif
