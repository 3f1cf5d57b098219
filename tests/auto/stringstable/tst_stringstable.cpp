/*
 * Checks how a pass reads its pass.strings catalog and how the texts of its fields are then looked
 * up in it. The data rows supply catalog bytes, passWithCatalog() packs them into a generic pass,
 * and the tests compare either the private message table as a whole or the labels that the fields
 * show. Many rows are about surrogate halves, which form one character only when a high half is
 * directly followed by a low one within the same string.
 */
#include <zentrin/field.h>
#include <zentrin/pass.h>

#include "packagebuilder.h"
#include "pass_p.h"

#include <QJsonArray>
#include <QTest>

using namespace Zentrin;

using Catalog = QHash<QString, QString>;

namespace {

// A generic pass with this English catalog and a back field for each of `texts`, with the text
// as its key and as its label, so that each label shows the lookup of its text.
std::unique_ptr<Pass> passWithCatalog(const QByteArray &strings, const QStringList &texts)
{
    QJsonArray fields;
    for (const QString &text : texts)
        fields.append(QJsonObject { { QStringLiteral("key"), text }, { QStringLiteral("label"), text } });
    const QJsonObject passJson
        = PackageBuilder::passObject("generic", QJsonObject { { QStringLiteral("backFields"), fields } });
    PackageBuilder builder;
    builder.addPassJson(passJson).addFile(QStringLiteral("en.lproj/pass.strings"), strings);
    // fromData() hands over a bare pointer, which is owned from here on. Callers check it for null
    // before they use it.
    return std::unique_ptr<Pass>(Pass::fromData(builder.build()));
}

// What the catalog gives for each of `texts`.
Catalog lookups(const QByteArray &strings, const QStringList &texts)
{
    const std::unique_ptr<Pass> pass = passWithCatalog(strings, texts);
    Catalog found;
    // A pass that could not be read gives an empty catalog. That fails the comparison in the
    // callers, since each expects at least one entry.
    if (!pass)
        return found;
    // The field's key still holds the text as given, while its label holds what the lookup made of
    // it. A text given twice would end up as one entry.
    for (const Field &field : pass->fields())
        found.insert(field.key(), field.label());
    return found;
}

// UTF-16 little-endian code units as they are, lone surrogate halves included.
QByteArray utf16LittleEndian(const QString &text)
{
    // The low byte goes first, so U+D83D becomes 3D D8. No byte order mark is put in front, so the
    // reader has only the bytes themselves to tell the encoding from.
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The two halves of U+1F600: 0x10000 + (0xD83D - 0xD800) * 0x400 + (0xDE00 - 0xDC00) = 0x10000 +
// 0xF400 + 0x200 = 0x1F600.
const QChar high(char16_t(0xD83D));
const QChar low(char16_t(0xDE00));
const QString smile = QStringLiteral("\U0001F600");

} // namespace

class tst_StringsTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entries_data();
    void entries();
    void lookup_data();
    void lookup();
    void manyEntries();
};

void tst_StringsTable::entries_data()
{
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<Catalog>("catalog");

    const QString k = QStringLiteral("k");
    // The raw literal keeps the backslash, so the catalog reader sees the six characters \UD83D.
    // In a plain literal the C++ compiler would take \U as an escape of its own.
    QTest::addRow("escaped high surrogate alone")
        << QByteArray(R"("k" = "a\UD83Db";)") << Catalog { { k, u'a' + QString(high) + u'b' } };
    QTest::addRow("escaped low surrogate alone") << QByteArray(R"("k" = "\UDE00";)") << Catalog { { k, QString(low) } };
    QTest::addRow("halves apart do not pair")
        << QByteArray(R"("k" = "\UD83Dx\UDE00";)") << Catalog { { k, QString(high) + u'x' + QString(low) } };
    QTest::addRow("low before high does not pair")
        << QByteArray(R"("k" = "\UDE00\UD83D";)") << Catalog { { k, QString(low) + QString(high) } };
    // A high half that ends one string must not be held over to the next one: key and value each
    // keep their lone half, and so do the values of two entries in the row below.
    QTest::addRow("no pair across key and value")
        << QByteArray(R"("\UD83D" = "\UDE00";)") << Catalog { { QString(high), QString(low) } };
    QTest::addRow("no pair across entries")
        << QByteArray(R"("a" = "\UD83D"; "b" = "\UDE00";)")
        << Catalog { { QStringLiteral("a"), QString(high) }, { QStringLiteral("b"), QString(low) } };
    // A plain literal here, because the two bytes C3 A9 (é in UTF-8) have to be written as
    // escapes. The backslashes meant for the catalog are therefore doubled.
    QTest::addRow("escaped pair after a literal character")
        << QByteArray("\"k\" = \"\xC3\xA9\\UD83D\\UDE00\";") << Catalog { { k, QStringLiteral("é") + smile } };
    // Literal and escaped halves are the same code units once read, so a pair may be made of one
    // of each, in either order.
    QTest::addRow("UTF-16: literal high half and escaped low half pair")
        << utf16LittleEndian(u"\"k\" = \"" + QString(high) + u"\\UDE00\";") << Catalog { { k, smile } };
    QTest::addRow("UTF-16: escaped high half and literal low half pair")
        << utf16LittleEndian(u"\"k\" = \"\\UD83D" + QString(low) + u"\";") << Catalog { { k, smile } };
    QTest::addRow("UTF-16: a literal lone half stays")
        << utf16LittleEndian(u"\"k\" = \"x" + QString(low) + u"y\";") << Catalog { { k, u'x' + QString(low) + u'y' } };
    // A backslash that starts no known escape stays in the text, and the pair after it must not be
    // split.
    QTest::addRow("UTF-16: backslash before a literal pair")
        << utf16LittleEndian(u"\"k\" = \"\\" + smile + u"\";") << Catalog { { k, u'\\' + smile } };
    // The last entry for a key wins, also when other keys stand between: "a" goes 1, 3, 6 and "b"
    // goes 2, 5. The empty value of "d" still makes an entry, and it compares equal to a null
    // QString.
    QTest::addRow("repeated keys among others") << QByteArray(R"("a" = "1"; "b" = "2"; "a" = "3"; "c" = "4";)"
                                                              R"( "b" = "5"; "a" = "6"; "d" = "";)")
                                                << Catalog { { QStringLiteral("a"), QStringLiteral("6") },
                                                             { QStringLiteral("b"), QStringLiteral("5") },
                                                             { QStringLiteral("c"), QStringLiteral("4") },
                                                             { QStringLiteral("d"), QString() } };
    // Each key is a prefix of a longer one and they are not given in order of length, so a
    // comparison that stops at the shorter length would mix them up.
    QTest::addRow("keys that differ only in length") << QByteArray(R"("ab" = "2"; "a" = "1"; "abc" = "3";)")
                                                     << Catalog { { QStringLiteral("a"), QStringLiteral("1") },
                                                                  { QStringLiteral("ab"), QStringLiteral("2") },
                                                                  { QStringLiteral("abc"), QStringLiteral("3") } };
    // The NUL is written as an escape, so the byte array has no real NUL that would end it early.
    // The strings read from it do, and they must keep what follows: the key is three characters
    // long.
    QTest::addRow("NUL characters") << QByteArray("\"a\\U0000b\" = \"x\\U0000\";")
                                    << Catalog { { QStringLiteral("a") + QChar(0) + u'b', u'x' + QString(QChar(0)) } };
}

void tst_StringsTable::entries()
{
    QFETCH(QByteArray, strings);
    QFETCH(Catalog, catalog);

    // No fields are needed, as the table itself is compared. An entry too many fails just as a
    // missing one does.
    const std::unique_ptr<Pass> pass = passWithCatalog(strings, {});
    QVERIFY(pass);
    QCOMPARE(Catalog(PassPrivate::get(pass.get())->messages), catalog);
}

void tst_StringsTable::lookup_data()
{
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("localized");

    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the "e" of the key is one.
    const QByteArray strings = "\"Gr\xC3\xBC\xC3\x9F"
                               "e\" = \"Hallo\"; \"\\U00E9t\\U00E9\" = \"summer\";"
                               " \"\\UD83D\" = \"half\"; \""
        + smile.toUtf8() + "\" = \"smile\";";
    QTest::addRow("non-ASCII key") << strings << QStringLiteral("Grüße") << QStringLiteral("Hallo");
    QTest::addRow("key written with code point escapes")
        << strings << QStringLiteral("été") << QStringLiteral("summer");
    QTest::addRow("key of a surrogate pair") << strings << smile << QStringLiteral("smile");
    // The catalog has both the lone high half and the full pair as keys, so a lookup that mixes
    // them up would return "smile" here.
    QTest::addRow("the pair's high half alone matches its own entry")
        << strings << QString(high) << QStringLiteral("half");
    // If lone halves were turned into U+FFFD on the way, this text would find the entry "half".
    // With no entry of its own, it comes back unchanged.
    QTest::addRow("the replacement character is not a lone half")
        << strings << QStringLiteral("\uFFFD") << QStringLiteral("\uFFFD");
    QTest::addRow("a prefix of a key comes back") << strings << QStringLiteral("Grü") << QStringLiteral("Grü");
}

void tst_StringsTable::lookup()
{
    QFETCH(QByteArray, strings);
    QFETCH(QString, text);
    QFETCH(QString, localized);

    // The extra parentheses keep the comma between the braces from splitting the macro's argument.
    QCOMPARE(lookups(strings, { text }), (Catalog { { text, localized } }));
}

void tst_StringsTable::manyEntries()
{
    QByteArray strings;
    Catalog expected;
    // Key 0 comes with i = 0 and again with i = 2, key 3 with i = 3 and i = 5. The 5000 entries
    // thus leave 3334 distinct keys, and insert() overwrites the earlier text as the catalog must.
    for (int i = 0; i < 5000; ++i) {
        // Every third key comes again later, with another text.
        const int key = i % 3 == 2 ? i - 2 : i;
        strings += "\"key " + QByteArray::number(key) + "\" = \"text " + QByteArray::number(i) + "\";\n";
        expected.insert(QStringLiteral("key %1").arg(key), QStringLiteral("text %1").arg(i));
    }
    const std::unique_ptr<Pass> pass = passWithCatalog(strings, {});
    QVERIFY(pass);
    QCOMPARE(Catalog(PassPrivate::get(pass.get())->messages), expected);

    Catalog looked = expected;
    // A key without an entry is looked up along with the present ones and must give its own text.
    looked.insert(QStringLiteral("key 2"), QStringLiteral("key 2")); // only ever replaced, so absent
    QCOMPARE(lookups(strings, looked.keys()), looked);
}

QTEST_GUILESS_MAIN(tst_StringsTable)
#include "tst_stringstable.moc"
