#include "barcodemessage.h"
#include "barcodereader.h"
#include "barcodesymbol.h"

#include <QSysInfo>
#include <QTest>

#include <optional>

using namespace Zentrin;

Q_DECLARE_METATYPE(ZXing::DecodeHints)

namespace {

using Format = Barcode::Format;

// What a scanner reads from the symbol drawn at three pixels per module. Only the format
// is looked for: every EAN-13 that starts with 0 is also a UPC-A of twelve digits.
std::optional<BarcodeReading> scan(const BarcodeSymbol &symbol, Format format, ZXing::DecodeHints hints = {})
{
    const QSize modules = symbol.moduleSize();
    return readBarcode(symbol.render(QSize(modules.width() * 3, std::max(modules.height() * 3, 60))),
                       readerFormats(format), hints);
}

QByteArray everyByteFrom(int first)
{
    QByteArray bytes;
    for (int byte = first; byte <= 0xff; ++byte)
        bytes.append(char(byte));
    return bytes;
}

const QList<Format> twoDimensionalFormats { Barcode::QR, Barcode::PDF417, Barcode::Aztec };

QByteArray formatName(Format format)
{
    return QMetaEnum::fromType<Format>().valueToKey(format);
}

} // namespace

class tst_BarcodeSymbols : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoDimensionalBytes_data();
    void twoDimensionalBytes();
    void messageBytes_data();
    void messageBytes();
    void textShownInstead_data();
    void textShownInstead();
    void linearContent_data();
    void linearContent();
    void quietZones_data();
    void quietZones();
};

void tst_BarcodeSymbols::twoDimensionalBytes_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray allBytes = everyByteFrom(0x01);
    const QByteArray zeroToFf = everyByteFrom(0x00);
    for (const Format format : twoDimensionalFormats) {
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::addRow("%s, %s", formatName(format).constData(), what);
        };
        row("ASCII") << format << QStringLiteral("iso-8859-1") << QStringLiteral("M1DOE/JANE EXA123 BER 0815")
                     << QByteArray("M1DOE/JANE EXA123 BER 0815");
        row("digits only") << format << QStringLiteral("iso-8859-1") << QStringLiteral("004217730815")
                           << QByteArray("004217730815");
        row("Latin-1 high bytes") << format << QStringLiteral("iso-8859-1") << QStringLiteral("Grüße aus Köln")
                                  << QByteArray("Gr\xfc\xdf"
                                                "e aus K\xf6ln");
        row("no encoding means ISO-8859-1") << format << QString() << QStringLiteral("Café ±5")
                                            << QByteArray("Caf\xe9 \xb1"
                                                          "5");
        row("every byte 0x01 to 0xFF as Latin-1 text")
            << format << QStringLiteral("iso-8859-1") << QString::fromLatin1(allBytes) << allBytes;
        row("every byte 0x00 to 0xFF, no encoding") << format << QString() << QString::fromLatin1(zeroToFf) << zeroToFf;
        row("UTF-8 multibyte") << format << QStringLiteral("utf-8") << QStringLiteral("Привет, 5 € 🎫")
                               << QByteArray::fromHex("d09fd180d0b8d0b2d0b5d1822c203520e282ac20f09f8eab");
        row("UTF-8 named in capitals") << format << QStringLiteral("UTF-8") << QStringLiteral("Øresund ✓")
                                       << QByteArray::fromHex("c398726573756e6420e29c93");
        row("Shift_JIS") << format << QStringLiteral("Shift_JIS") << QStringLiteral("東京駅 ﾃｽﾄ")
                         << QByteArray::fromHex("938c8b9e897720c3bdc4");
        row("windows-1252 euro sign") << format << QStringLiteral("windows-1252") << QStringLiteral("5 €")
                                      << QByteArray("5 \x80");
    }
}

void tst_BarcodeSymbols::twoDimensionalBytes()
{
    QFETCH(Format, format);
    QFETCH(QString, encoding);
    QFETCH(QString, message);
    QFETCH(QByteArray, expected);

    const BarcodeSymbol symbol = BarcodeSymbol::encode(format, encoding, message);
    QVERIFY(!symbol.isNull());
    const auto reading = scan(symbol, format);
    QVERIFY(reading);
    QCOMPARE(reading->bytes.toHex(' '), expected.toHex(' '));
    QVERIFY(!reading->hasEci);
}

void tst_BarcodeSymbols::messageBytes_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("message");
    // Null when the message has no bytes in that encoding.
    QTest::addColumn<QByteArray>("expected");

    const QString utf8 = QStringLiteral("utf-8");
    const QByteArray none;
    QTest::addRow("no encoding means ISO-8859-1") << QString() << QStringLiteral("é") << QByteArray("\xe9");
    QTest::addRow("an IANA alias") << QStringLiteral("latin1") << QStringLiteral("é") << QByteArray("\xe9");
    // ICU writes the mark and then the machine's byte order.
    QTest::addRow("UTF-16 with its byte order mark")
        << QStringLiteral("UTF-16") << QStringLiteral("A€")
        << QByteArray::fromHex(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "fffe4100ac20" : "feff004120ac");
    QTest::addRow("UTF-16LE") << QStringLiteral("UTF-16LE") << QStringLiteral("A€") << QByteArray::fromHex("4100ac20");
    QTest::addRow("stateful ISO-2022-JP returns to ASCII")
        << QStringLiteral("ISO-2022-JP") << QStringLiteral("東京") << QByteArray::fromHex("1b2442456c357e1b2842");
    QTest::addRow("empty message") << utf8 << QString() << QByteArray("");
    QTest::addRow("exactly the largest message")
        << utf8 << QString(largestBarcodeMessage, u'A') << QByteArray(largestBarcodeMessage, 'A');

    QTest::addRow("euro sign in ISO-8859-1") << QStringLiteral("iso-8859-1") << QStringLiteral("Price 5 €") << none;
    QTest::addRow("euro sign, no encoding") << QString() << QStringLiteral("Price 5 €") << none;
    QTest::addRow("emoji in Shift_JIS") << QStringLiteral("Shift_JIS") << QStringLiteral("Seat 🎫") << none;
    QTest::addRow("lone high surrogate in UTF-8") << utf8 << QString(QStringLiteral("AB") + QChar(0xd83c)) << none;
    QTest::addRow("lone low surrogate in UTF-8") << utf8 << QString(QChar(0xdfab) + QStringLiteral("AB")) << none;
    QTest::addRow("swapped surrogates in UTF-16")
        << QStringLiteral("utf-16") << QString(QChar(0xdfab) + QChar(0xd83c)) << none;
    QTest::addRow("unknown character set") << QStringLiteral("x-klingon") << QStringLiteral("ABC") << none;
    QTest::addRow("ICU's own name, not IANA's") << QStringLiteral("ibm-943_P15A-2003") << QStringLiteral("ABC") << none;
    QTest::addRow("name with ICU options") << QStringLiteral("utf-8,swaplfnl") << QStringLiteral("ABC") << none;
    QTest::addRow("name cut by a NUL") << QString(utf8 + QChar(0) + QStringLiteral("x")) << QStringLiteral("ABC")
                                       << none;
    QTest::addRow("name with a space") << QStringLiteral(" utf-8") << QStringLiteral("ABC") << none;
    QTest::addRow("name beyond ASCII") << QStringLiteral("utf-8\u00e9") << QStringLiteral("ABC") << none;
    QTest::addRow("more bytes than any symbol holds")
        << utf8 << QString(largestBarcodeMessage / 2 + 1, u'\xe9') << none;
}

void tst_BarcodeSymbols::messageBytes()
{
    QFETCH(QString, encoding);
    QFETCH(QString, message);
    QFETCH(QByteArray, expected);

    const auto bytes = barcodeMessageBytes(message, encoding);
    QCOMPARE(bytes.has_value(), !expected.isNull());
    if (bytes)
        QCOMPARE(bytes->toHex(' '), expected.toHex(' '));
}

// Text the encoding cannot hold, and content that a format has no codes for.
void tst_BarcodeSymbols::textShownInstead_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("message");

    const QString latin1 = QStringLiteral("iso-8859-1");
    for (const Format format : twoDimensionalFormats) {
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::addRow("%s, %s", formatName(format).constData(), what);
        };
        row("euro sign in ISO-8859-1") << format << latin1 << QStringLiteral("Price 5 €");
        row("lone surrogate in UTF-8") << format << QStringLiteral("utf-8") << QString(QChar(0xd83c));
        row("unknown character set") << format << QStringLiteral("x-klingon") << QStringLiteral("ABC");
        row("empty message") << format << QStringLiteral("utf-8") << QString();
        row("more bytes than the largest symbol holds") << format << QString() << QString(3000, u'\xe9');
    }

    QTest::addRow("Code 128, Latin-1 letters") << Barcode::Code128 << latin1 << QStringLiteral("Größe");
    QTest::addRow("Code 128, the byte its writer takes for a function code")
        << Barcode::Code128 << latin1 << QStringLiteral("niño");
    QTest::addRow("Code 128, a UTF-8 letter") << Barcode::Code128 << QStringLiteral("utf-8") << QStringLiteral("é");
    QTest::addRow("Code 128, more than eighty characters") << Barcode::Code128 << latin1 << QString(81, u'Z');
    QTest::addRow("Code 128, empty") << Barcode::Code128 << latin1 << QString();
}

void tst_BarcodeSymbols::textShownInstead()
{
    QFETCH(Format, format);
    QFETCH(QString, encoding);
    QFETCH(QString, message);

    QVERIFY(BarcodeSymbol::encode(format, encoding, message).isNull());
}

void tst_BarcodeSymbols::linearContent_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("message");
    QTest::addColumn<ZXing::DecodeHints>("hints");

    const QString latin1 = QStringLiteral("iso-8859-1");
    const ZXing::DecodeHints plain;
    QTest::addRow("Code 128, letters and digits")
        << Barcode::Code128 << latin1 << QStringLiteral("CPN-2025-0815") << plain;
    QTest::addRow("Code 128, digits in pairs") << Barcode::Code128 << latin1 << QStringLiteral("00123456") << plain;
    QTest::addRow("Code 128, lower case and punctuation")
        << Barcode::Code128 << latin1 << QStringLiteral("ab{|}~ #@") << plain;
    QTest::addRow("Code 128, control characters")
        << Barcode::Code128 << latin1 << QStringLiteral("\x01GS\x1dTAB\t\x7f") << plain;
    QTest::addRow("Code 128, ASCII in UTF-8")
        << Barcode::Code128 << QStringLiteral("utf-8") << QStringLiteral("ORDER-42") << plain;
    QTest::addRow("Code 128, eighty characters") << Barcode::Code128 << latin1 << QString(80, u'Z') << plain;
}

void tst_BarcodeSymbols::linearContent()
{
    QFETCH(Format, format);
    QFETCH(QString, encoding);
    QFETCH(QString, message);
    QFETCH(ZXing::DecodeHints, hints);

    const BarcodeSymbol symbol = BarcodeSymbol::encode(format, encoding, message);
    QVERIFY(!symbol.isNull());
    QCOMPARE(symbol.moduleSize().height(), 1);
    const auto reading = scan(symbol, format, hints);
    QVERIFY(reading);
    QCOMPARE(reading->bytes, message.toLatin1());
    QVERIFY(!reading->hasEci);
}

void tst_BarcodeSymbols::quietZones_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("modules");

    QTest::addRow("QR") << Barcode::QR << QStringLiteral("QUIET") << 4;
    QTest::addRow("PDF417") << Barcode::PDF417 << QStringLiteral("QUIET") << 2;
    QTest::addRow("Aztec") << Barcode::Aztec << QStringLiteral("QUIET") << 2;
    QTest::addRow("Code 128") << Barcode::Code128 << QStringLiteral("QUIET") << 10;
}

// The white modules between the symbol's edge and its first dark module, on every side
// a symbol of that format has.
void tst_BarcodeSymbols::quietZones()
{
    QFETCH(Format, format);
    QFETCH(QString, message);
    QFETCH(int, modules);

    const BarcodeSymbol symbol = BarcodeSymbol::encode(format, QString(), message);
    QVERIFY(!symbol.isNull());
    const QSize size = symbol.moduleSize();
    // One pixel per module.
    const QImage picture = symbol.render(size);
    QCOMPARE(picture.size(), size);
    QRect ink;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    QCOMPARE(ink.left(), modules);
    QCOMPARE(size.width() - 1 - ink.right(), modules);
    if (size.height() > 1) {
        QCOMPARE(ink.top(), modules);
        QCOMPARE(size.height() - 1 - ink.bottom(), modules);
    }
}

QTEST_APPLESS_MAIN(tst_BarcodeSymbols)
#include "tst_barcodesymbols.moc"
