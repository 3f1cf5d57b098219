/*
 * Checks barcode encoding by a round trip: a message is encoded to a symbol, drawn as an image,
 * read back with ZXing, and the bytes read are compared with those expected. Messages that cannot
 * be encoded faithfully must give a null symbol instead. The step from text to bytes is also
 * tested by itself, and so are the white margins, by looking at the drawn pixels. The tests share
 * no state; each takes its input from the rows of the data function beside it.
 */
#include "barcodemessage.h"
#include "barcodereader.h"
#include "barcodesymbol.h"

#include <QSysInfo>
#include <QTest>

#include <optional>

using namespace Zentrin;

// Lets the reader's hints be a column of test data, as linearContent needs.
Q_DECLARE_METATYPE(ZXing::DecodeHints)

namespace {

// What a scanner reads from the symbol drawn at three pixels per module. Only the format
// is looked for: every EAN-13 that starts with 0 is also a UPC-A of twelve digits.
std::optional<BarcodeReading> scan(const BarcodeSymbol &symbol, BarcodeSymbology symbology,
                                   ZXing::DecodeHints hints = {})
{
    const QSize modules = symbol.moduleSize();
    // A linear symbol is one module high and would be drawn only 3 pixels tall, so the height is
    // raised to at least 60 for the reader to have rows to scan.
    return readBarcode(symbol.render(QSize(modules.width() * 3, std::max(modules.height() * 3, 60))),
                       readerFormats(symbology), hints);
}

// Gives the bytes from first up to 0xff in order, so 0x01 gives 255 of them and 0x00 gives 256.
QByteArray everyByteFrom(int first)
{
    QByteArray bytes;
    // The counter is an int, as one of a single byte would wrap round to 0 after 0xff and the loop
    // would not end.
    for (int byte = first; byte <= 0xff; ++byte)
        bytes.append(char(byte));
    return bytes;
}

// A format with the name its rows carry, so that one set of messages can be run through each entry
// of the table below.
struct TwoDimensional
{
    BarcodeSymbology symbology;
    const char *name;
};
const TwoDimensional twoDimensionalSymbologies[]
    = { { BarcodeSymbology::QR, "QR" }, { BarcodeSymbology::PDF417, "PDF417" }, { BarcodeSymbology::Aztec, "Aztec" } };

} // namespace

// Qt Test runs each slot once per row added by the slot of the same name ending in _data, so the
// two must agree on the names and types of the columns.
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

// Messages with the exact bytes a scanner must get back, repeated for each two-dimensional format.
void tst_BarcodeSymbols::twoDimensionalBytes_data()
{
    QTest::addColumn<BarcodeSymbology>("symbology");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray allBytes = everyByteFrom(0x01);
    const QByteArray zeroToFf = everyByteFrom(0x00);
    for (const auto &[symbology, name] : twoDimensionalSymbologies) {
        // A structured binding cannot be captured by a lambda in C++17, so the name is copied into
        // a capture of its own.
        const auto row
            = [&, name = name](const char *what) -> QTestData & { return QTest::addRow("%s, %s", name, what); };
        row("ASCII") << symbology << QStringLiteral("iso-8859-1") << QStringLiteral("M1DOE/JANE EXA123 BER 0815")
                     << QByteArray("M1DOE/JANE EXA123 BER 0815");
        row("digits only") << symbology << QStringLiteral("iso-8859-1") << QStringLiteral("004217730815")
                           << QByteArray("004217730815");
        // The literal is split after \xdf because a hex escape takes in as many hex digits as
        // follow: the e of "e aus" would become part of the number. The 5 in the next row is set
        // apart for the same reason.
        row("Latin-1 high bytes") << symbology << QStringLiteral("iso-8859-1") << QStringLiteral("Grüße aus Köln")
                                  << QByteArray("Gr\xfc\xdf"
                                                "e aus K\xf6ln");
        row("no encoding means ISO-8859-1") << symbology << QString() << QStringLiteral("Café ±5")
                                            << QByteArray("Caf\xe9 \xb1"
                                                          "5");
        // Latin-1 gives each character the byte of its own code point, so the same array serves as
        // the message and as the expected result.
        row("every byte 0x01 to 0xFF as Latin-1 text")
            << symbology << QStringLiteral("iso-8859-1") << QString::fromLatin1(allBytes) << allBytes;
        row("every byte 0x00 to 0xFF, no encoding")
            << symbology << QString() << QString::fromLatin1(zeroToFf) << zeroToFf;
        // Characters of two, three and four bytes: the euro sign is e2 82 ac, and the ticket, a
        // surrogate pair in the QString, is the four bytes f0 9f 8e ab.
        row("UTF-8 multibyte") << symbology << QStringLiteral("utf-8") << QStringLiteral("Привет, 5 € 🎫")
                               << QByteArray::fromHex("d09fd180d0b8d0b2d0b5d1822c203520e282ac20f09f8eab");
        row("UTF-8 named in capitals") << symbology << QStringLiteral("UTF-8") << QStringLiteral("Øresund ✓")
                                       << QByteArray::fromHex("c398726573756e6420e29c93");
        // Mixes widths: the three kanji take two bytes each (938c 8b9e 8977), the space and the
        // three half-width katakana one each (20 c3 bd c4).
        row("Shift_JIS") << symbology << QStringLiteral("Shift_JIS") << QStringLiteral("東京駅 ﾃｽﾄ")
                         << QByteArray::fromHex("938c8b9e897720c3bdc4");
        // The euro sign is 0x80 here but has no byte in ISO-8859-1, so this row fails if the
        // encoding's name is ignored.
        row("windows-1252 euro sign") << symbology << QStringLiteral("windows-1252") << QStringLiteral("5 €")
                                      << QByteArray("5 \x80");
        row("a name of no character set means ISO-8859-1")
            << symbology << QStringLiteral("PKBarcodeFormatQR") << QStringLiteral("Seat 4B, Café")
            << QByteArray("Seat 4B, Caf\xe9");
    }
}

// The bytes are compared as spaced hex so that a failure shows which byte differs, even among
// unprintable ones.
void tst_BarcodeSymbols::twoDimensionalBytes()
{
    QFETCH(BarcodeSymbology, symbology);
    QFETCH(QString, encoding);
    QFETCH(QString, message);
    QFETCH(QByteArray, expected);

    const BarcodeSymbol symbol = BarcodeSymbol::encode(symbology, encoding, message);
    QVERIFY(!symbol.isNull());
    const auto reading = scan(symbol, symbology);
    QVERIFY(reading);
    QCOMPARE(reading->bytes.toHex(' '), expected.toHex(' '));
    // An ECI is a marker inside the symbol that names its character set. The bytes must come
    // without one, whatever the encoding.
    QVERIFY(!reading->hasEci);
}

// Rows for the conversion from text to bytes alone, where a message either has exact bytes or has
// none.
void tst_BarcodeSymbols::messageBytes_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("message");
    // Null when the message has no bytes in that encoding.
    QTest::addColumn<QByteArray>("expected");

    const QString utf8 = QStringLiteral("utf-8");
    // A default-constructed array is null, which stands for "no bytes"; QByteArray("") is empty
    // but not null, so an empty message can still expect a result.
    const QByteArray none;
    QTest::addRow("no encoding means ISO-8859-1") << QString() << QStringLiteral("é") << QByteArray("\xe9");
    QTest::addRow("an IANA alias") << QStringLiteral("latin1") << QStringLiteral("é") << QByteArray("\xe9");
    // ICU writes the mark and then the machine's byte order.
    QTest::addRow("UTF-16 with its byte order mark")
        << QStringLiteral("UTF-16") << QStringLiteral("A€")
        << QByteArray::fromHex(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "fffe4100ac20" : "feff004120ac");
    QTest::addRow("UTF-16LE") << QStringLiteral("UTF-16LE") << QStringLiteral("A€") << QByteArray::fromHex("4100ac20");
    // 1b2442 switches to two-byte characters, 456c and 357e are the two kanji, and 1b2842 switches
    // back to ASCII. That last sequence appears only if the converter is told that the text has
    // ended.
    QTest::addRow("stateful ISO-2022-JP returns to ASCII")
        << QStringLiteral("ISO-2022-JP") << QStringLiteral("東京") << QByteArray::fromHex("1b2442456c357e1b2842");
    // An empty message converts without failure to zero bytes, though no symbol is made of it:
    // textShownInstead has the same message.
    QTest::addRow("empty message") << utf8 << QString() << QByteArray("");
    // The limit itself is still allowed; the last row goes just past it.
    QTest::addRow("exactly the largest message")
        << utf8 << QString(largestBarcodeMessage, u'A') << QByteArray(largestBarcodeMessage, 'A');

    QTest::addRow("euro sign in ISO-8859-1") << QStringLiteral("iso-8859-1") << QStringLiteral("Price 5 €") << none;
    QTest::addRow("euro sign, no encoding") << QString() << QStringLiteral("Price 5 €") << none;
    QTest::addRow("emoji in Shift_JIS") << QStringLiteral("Shift_JIS") << QStringLiteral("Seat 🎫") << none;
    // d83c and dfab are the two halves of the ticket emoji. One alone, or the two in the wrong
    // order, is no character and must fail instead of being replaced by a substitute.
    QTest::addRow("lone high surrogate in UTF-8") << utf8 << QString(QStringLiteral("AB") + QChar(0xd83c)) << none;
    QTest::addRow("lone low surrogate in UTF-8") << utf8 << QString(QChar(0xdfab) + QStringLiteral("AB")) << none;
    QTest::addRow("swapped surrogates in UTF-16")
        << QStringLiteral("utf-16") << QString(QChar(0xdfab) + QChar(0xd83c)) << none;
    // A name that is no IANA name of a character set leaves the message in ISO-8859-1.
    const QByteArray latin1Bytes("A\xe9\n");
    // The é tells the encodings apart: it is e9 in ISO-8859-1 but c3 a9 in UTF-8, so a row whose
    // name was taken for utf-8 after all would not match.
    const QString latin1Text = QStringLiteral("Aé\n");
    QTest::addRow("unknown character set") << QStringLiteral("x-klingon") << latin1Text << latin1Bytes;
    QTest::addRow("ICU's own name, not IANA's") << QStringLiteral("ibm-943_P15A-2003") << latin1Text << latin1Bytes;
    QTest::addRow("name with ICU options") << QStringLiteral("utf-8,swaplfnl") << latin1Text << latin1Bytes;
    // Read as a C string, this name would end at the NUL and pass for utf-8.
    QTest::addRow("name cut by a NUL") << QString(utf8 + QChar(0) + QStringLiteral("x")) << latin1Text << latin1Bytes;
    QTest::addRow("name with a space") << QStringLiteral(" utf-8") << latin1Text << latin1Bytes;
    QTest::addRow("name beyond ASCII") << QStringLiteral("utf-8\u00e9") << latin1Text << latin1Bytes;
    QTest::addRow("unknown character set, a letter beyond ISO-8859-1")
        << QStringLiteral("x-klingon") << QStringLiteral("Price 5 €") << none;
    // Each é takes two bytes in UTF-8, so half the limit plus one characters come out above the
    // limit, although the number of characters is below it.
    QTest::addRow("more bytes than any symbol holds")
        << utf8 << QString(largestBarcodeMessage / 2 + 1, u'\xe9') << none;
}

// Whether there is a result is checked before its content, so a conversion that wrongly succeeds
// fails the test as surely as one that wrongly gives nothing.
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
    QTest::addColumn<BarcodeSymbology>("symbology");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("message");

    const QString latin1 = QStringLiteral("iso-8859-1");
    // These messages must be refused by each two-dimensional format alike, as the reason lies in
    // the text or its length.
    for (const auto &[symbology, name] : twoDimensionalSymbologies) {
        const auto row
            = [&, name = name](const char *what) -> QTestData & { return QTest::addRow("%s, %s", name, what); };
        row("euro sign in ISO-8859-1") << symbology << latin1 << QStringLiteral("Price 5 €");
        row("lone surrogate in UTF-8") << symbology << QStringLiteral("utf-8") << QString(QChar(0xd83c));
        row("unknown character set, a letter beyond ISO-8859-1")
            << symbology << QStringLiteral("x-klingon") << QStringLiteral("Price 5 €");
        row("empty message") << symbology << QStringLiteral("utf-8") << QString();
        // In ISO-8859-1 these are 3000 bytes, more than the 2953 that the largest QR symbol holds
        // at its lowest error correction.
        row("more bytes than the largest symbol holds") << symbology << QString() << QString(3000, u'\xe9');
    }

    QTest::addRow("Code 128, Latin-1 letters") << BarcodeSymbology::Code128 << latin1 << QStringLiteral("Größe");
    // ñ is the byte f1 in Latin-1, which ZXing's Code 128 writer takes for FNC1. Passed on, it
    // would yield a symbol that reads as something else.
    QTest::addRow("Code 128, the byte its writer takes for a function code")
        << BarcodeSymbology::Code128 << latin1 << QStringLiteral("niño");
    QTest::addRow("Code 128, a UTF-8 letter")
        << BarcodeSymbology::Code128 << QStringLiteral("utf-8") << QStringLiteral("é");
    // One more than the eighty characters that linearContent expects to work.
    QTest::addRow("Code 128, more than eighty characters") << BarcodeSymbology::Code128 << latin1 << QString(81, u'Z');
    QTest::addRow("Code 128, empty") << BarcodeSymbology::Code128 << latin1 << QString();
    QTest::addRow("Code 39, lower case") << BarcodeSymbology::Code39 << latin1 << QStringLiteral("abc");
    // The asterisk marks both ends of a Code 39 symbol, so it cannot be data.
    QTest::addRow("Code 39, its start and stop character")
        << BarcodeSymbology::Code39 << latin1 << QStringLiteral("A*B");
    QTest::addRow("Code 39, more than eighty characters") << BarcodeSymbology::Code39 << latin1 << QString(81, u'Z');
    // Codabar content comes with both guards, a letter from A to D at each end, or with neither.
    // The rows that follow break this in different ways.
    QTest::addRow("Codabar, a start without a stop") << BarcodeSymbology::Codabar << latin1 << QStringLiteral("A123");
    QTest::addRow("Codabar, a stop without a start") << BarcodeSymbology::Codabar << latin1 << QStringLiteral("123B");
    QTest::addRow("Codabar, a guard inside") << BarcodeSymbology::Codabar << latin1 << QStringLiteral("A1B2C");
    QTest::addRow("Codabar, guards in lower case") << BarcodeSymbology::Codabar << latin1 << QStringLiteral("a123b");
    QTest::addRow("Codabar, the alternative guards") << BarcodeSymbology::Codabar << latin1 << QStringLiteral("T123N");
    // One character between the guards is too few; linearContent has "A12B", with two, as the
    // shortest that works.
    QTest::addRow("Codabar, one character of data") << BarcodeSymbology::Codabar << latin1 << QStringLiteral("A1B");
    QTest::addRow("Codabar, letters") << BarcodeSymbology::Codabar << latin1 << QStringLiteral("12X4");
    QTest::addRow("Codabar, more than eighty characters") << BarcodeSymbology::Codabar << latin1 << QString(81, u'1');
    QTest::addRow("EAN-13, twelve digits without the check digit")
        << BarcodeSymbology::EAN13 << latin1 << QStringLiteral("400638133393");
    // The first twelve digits, weighted 1 and 3 in turn, give 20 + 3 * 23 = 89, and 90 is the next
    // multiple of ten. The check digit is therefore 1, not 2.
    QTest::addRow("EAN-13, a wrong check digit")
        << BarcodeSymbology::EAN13 << latin1 << QStringLiteral("4006381333932");
    QTest::addRow("EAN-13, fourteen digits") << BarcodeSymbology::EAN13 << latin1 << QStringLiteral("40063813339310");
    QTest::addRow("EAN-13, a letter") << BarcodeSymbology::EAN13 << latin1 << QStringLiteral("400638133393X");
    // ITF draws digits in pairs, one in the bars and one in the spaces between them, so an odd
    // count leaves a digit over.
    QTest::addRow("ITF, an odd number of digits") << BarcodeSymbology::ITF << latin1 << QStringLiteral("1234567");
    // The count is even, so only the length can be the reason here: six digits are the fewest
    // accepted.
    QTest::addRow("ITF, shorter than scanners read") << BarcodeSymbology::ITF << latin1 << QStringLiteral("1234");
    QTest::addRow("ITF, a letter") << BarcodeSymbology::ITF << latin1 << QStringLiteral("12A456");
    // 82 digits and not 81, because an odd count would be refused for that reason and leave the
    // length limit untested.
    QTest::addRow("ITF, more than eighty digits") << BarcodeSymbology::ITF << latin1 << QString(82, u'1');
    // In this encoding each digit is preceded by a zero byte, 00 31 00 32 and so on. The content
    // is judged by its bytes, and those are not all digits.
    QTest::addRow("ITF, digits in UTF-16")
        << BarcodeSymbology::ITF << QStringLiteral("UTF-16BE") << QStringLiteral("123456");
    QTest::addRow("unknown symbology") << BarcodeSymbology::Unknown << latin1 << QStringLiteral("ABC");
}

// A null symbol is how encode reports that it can draw nothing for this message.
void tst_BarcodeSymbols::textShownInstead()
{
    QFETCH(BarcodeSymbology, symbology);
    QFETCH(QString, encoding);
    QFETCH(QString, message);

    QVERIFY(BarcodeSymbol::encode(symbology, encoding, message).isNull());
}

// Content that each linear format must carry unchanged, including the shortest and longest lengths
// allowed. The hints column says how the reader is to treat Codabar's guards.
void tst_BarcodeSymbols::linearContent_data()
{
    QTest::addColumn<BarcodeSymbology>("symbology");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("message");
    QTest::addColumn<ZXing::DecodeHints>("hints");

    const QString latin1 = QStringLiteral("iso-8859-1");
    const ZXing::DecodeHints plain;
    QTest::addRow("Code 128, letters and digits")
        << BarcodeSymbology::Code128 << latin1 << QStringLiteral("CPN-2025-0815") << plain;
    // Code 128 can pack two digits into one symbol character, and the leading zeros must survive
    // that.
    QTest::addRow("Code 128, digits in pairs")
        << BarcodeSymbology::Code128 << latin1 << QStringLiteral("00123456") << plain;
    QTest::addRow("Code 128, lower case and punctuation")
        << BarcodeSymbology::Code128 << latin1 << QStringLiteral("ab{|}~ #@") << plain;
    // The hex escapes end by themselves at G and T, which are not hex digits.
    QTest::addRow("Code 128, control characters")
        << BarcodeSymbology::Code128 << latin1 << QStringLiteral("\x01GS\x1dTAB\t\x7f") << plain;
    QTest::addRow("Code 128, ASCII in UTF-8")
        << BarcodeSymbology::Code128 << QStringLiteral("utf-8") << QStringLiteral("ORDER-42") << plain;
    QTest::addRow("Code 128, eighty characters") << BarcodeSymbology::Code128 << latin1 << QString(80, u'Z') << plain;
    // Ten digits, 26 capitals and seven others, the space among them, make up the 43.
    QTest::addRow("Code 39, its 43 characters")
        << BarcodeSymbology::Code39 << latin1 << QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%") << plain;
    // Read as it is: a scanner in "full ASCII" mode would read "a" for "+A".
    QTest::addRow("Code 39, a pair full ASCII reads otherwise")
        << BarcodeSymbology::Code39 << latin1 << QStringLiteral("+A%B") << plain;
    // With the plain hints the reader leaves out the start and stop characters, so the guards
    // added in encoding do not show up in the result.
    QTest::addRow("Codabar, start and stop left to the writer")
        << BarcodeSymbology::Codabar << latin1 << QStringLiteral("40156-21") << plain;
    // The message brings its own guards, so the reader must return them too for the result to
    // equal the message.
    const ZXing::DecodeHints startAndStop = ZXing::DecodeHints().setReturnCodabarStartEnd(true);
    QTest::addRow("Codabar, start and stop given")
        << BarcodeSymbology::Codabar << latin1 << QStringLiteral("C-$:/.+0123456789D") << startAndStop;
    QTest::addRow("Codabar, the shortest data")
        << BarcodeSymbology::Codabar << latin1 << QStringLiteral("A12B") << startAndStop;
    QTest::addRow("EAN-13") << BarcodeSymbology::EAN13 << latin1 << QStringLiteral("4006381333931") << plain;
    // Read as a UPC-A this would come back as 012345678905, one digit short of the message.
    QTest::addRow("EAN-13 that is also a UPC-A")
        << BarcodeSymbology::EAN13 << latin1 << QStringLiteral("0012345678905") << plain;
    QTest::addRow("ITF-14") << BarcodeSymbology::ITF << latin1 << QStringLiteral("15400141288763") << plain;
    QTest::addRow("ITF, the shortest") << BarcodeSymbology::ITF << latin1 << QStringLiteral("123456") << plain;
    QTest::addRow("ITF, eighty digits") << BarcodeSymbology::ITF << latin1 << QStringLiteral("0123456789").repeated(8)
                                        << plain;
}

// Encodes, draws and reads back like twoDimensionalBytes, but needs no column of expected bytes:
// the rows hold only ASCII, whose bytes are the same in both encodings used.
void tst_BarcodeSymbols::linearContent()
{
    QFETCH(BarcodeSymbology, symbology);
    QFETCH(QString, encoding);
    QFETCH(QString, message);
    QFETCH(ZXing::DecodeHints, hints);

    const BarcodeSymbol symbol = BarcodeSymbol::encode(symbology, encoding, message);
    QVERIFY(!symbol.isNull());
    // The symbol holds a single row of modules, and render stretches it to the height asked for.
    QCOMPARE(symbol.moduleSize().height(), 1);
    const auto reading = scan(symbol, symbology, hints);
    QVERIFY(reading);
    QCOMPARE(reading->bytes, message.toLatin1());
    QVERIFY(!reading->hasEci);
}

// The margin each format must have, in modules. Codabar, EAN-13 and ITF get messages of their own
// because they have no codes for the letters of "QUIET".
void tst_BarcodeSymbols::quietZones_data()
{
    QTest::addColumn<BarcodeSymbology>("symbology");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("modules");

    QTest::addRow("QR") << BarcodeSymbology::QR << QStringLiteral("QUIET") << 4;
    QTest::addRow("PDF417") << BarcodeSymbology::PDF417 << QStringLiteral("QUIET") << 2;
    QTest::addRow("Aztec") << BarcodeSymbology::Aztec << QStringLiteral("QUIET") << 2;
    QTest::addRow("Code 128") << BarcodeSymbology::Code128 << QStringLiteral("QUIET") << 10;
    QTest::addRow("Code 39") << BarcodeSymbology::Code39 << QStringLiteral("QUIET") << 10;
    QTest::addRow("Codabar") << BarcodeSymbology::Codabar << QStringLiteral("A40156B") << 10;
    // EAN-13 asks for 11 modules before the bars and 7 after them. The test wants 11 on both
    // sides, which keeps the symbol centred.
    QTest::addRow("EAN-13, the larger of its two") << BarcodeSymbology::EAN13 << QStringLiteral("4006381333931") << 11;
    QTest::addRow("ITF") << BarcodeSymbology::ITF << QStringLiteral("15400141288763") << 10;
}

// The white modules between the symbol's edge and its first dark module, on every side
// a symbol of that format has.
void tst_BarcodeSymbols::quietZones()
{
    QFETCH(BarcodeSymbology, symbology);
    QFETCH(QString, message);
    QFETCH(int, modules);

    const BarcodeSymbol symbol = BarcodeSymbol::encode(symbology, QString(), message);
    QVERIFY(!symbol.isNull());
    const QSize size = symbol.moduleSize();
    // One pixel per module.
    const QImage picture = symbol.render(size);
    QCOMPARE(picture.size(), size);
    // Starts as a null rectangle and is united with each dark pixel, so that it ends as the
    // smallest rectangle around them.
    QRect ink;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    QCOMPARE(ink.left(), modules);
    // QRect::right() is the last column inside the rectangle, not the one after it. For a symbol
    // 29 modules wide with ink in columns 4 to 24 this gives 28 - 24 = 4.
    QCOMPARE(size.width() - 1 - ink.right(), modules);
    // A linear symbol is one module high and has no margin above or below.
    if (size.height() > 1) {
        QCOMPARE(ink.top(), modules);
        QCOMPARE(size.height() - 1 - ink.bottom(), modules);
    }
}

// No application object is created, so tests added here cannot rely on one, for example for an
// event loop.
QTEST_APPLESS_MAIN(tst_BarcodeSymbols)
#include "tst_barcodesymbols.moc"
